#pragma once

class QThreadPool;

namespace tavrel {

/// The threads that cut, quantise and write export frames. Kept apart from Qt's global pool,
/// which Qt itself uses from the window's thread to convert and scale pictures while painting:
/// a long export there would hold the window's paint until the export ends.
QThreadPool& frameWorkPool();

} // namespace tavrel
