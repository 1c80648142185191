/*
 * Function-local statics build one pool on first call, thread-safely, and set its thread count
 * once.
 */
#include "imaging/frame_work_pool.h"

#include <QThread>
#include <QThreadPool>

namespace tavrel {

QThreadPool& frameWorkPool() {
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(QThread::idealThreadCount());
        return true;
    }();
    (void)sized;
    return pool;
}

} // namespace tavrel
