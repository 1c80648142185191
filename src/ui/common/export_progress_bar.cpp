/*
 * A strip with a label, a bar and a Cancel button for export progress. begin() marks the export
 * running and starts a single-shot delay; the strip shows only if the export still runs when the
 * delay ends. setProgress updates the text, the bar and the button, and end() clears the running
 * flag, stops the timer and hides the strip, so an export that ends before the delay never shows
 * it.
 */
#include "ui/common/export_progress_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace tavrel {

ExportProgressBar::ExportProgressBar(QWidget* parent, int showDelayMs) : QFrame(parent) {
    setObjectName(QStringLiteral("exportProgressBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 8, 6);
    m_text = new QLabel(this);
    layout->addWidget(m_text);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(8);
    layout->addWidget(m_bar, 1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &ExportProgressBar::cancelRequested);
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    // A negative delay counts as 0, which begin() takes as showing at once.
    m_showTimer->setInterval(std::max(0, showDelayMs));
    connect(m_showTimer, &QTimer::timeout, this, [this]() {
        // Shows only if no end() came between begin() and the timeout.
        if (m_running) {
            show();
        }
    });
    hide();
}

void ExportProgressBar::begin() {
    m_running = true;
    // Further begin() calls while the strip is shown or waiting do not restart the delay.
    if (isVisible() || m_showTimer->isActive()) {
        return;
    }
    if (m_showTimer->interval() == 0) {
        show();
    } else {
        m_showTimer->start();
    }
}

void ExportProgressBar::setProgress(std::int64_t done, std::int64_t total, bool cancellable) {
    // The bar works in ints; large totals are scaled down to a per-mille bar.
    const bool scaled = total > 1000;
    m_bar->setRange(0, scaled ? 1000 : static_cast<int>(std::max<std::int64_t>(total, 0)));
    // With 5000 frames and 2500 done the bar reads 500 of 1000; totals up to 1000 use the counts
    // as they are.
    m_bar->setValue(scaled ? static_cast<int>(done * 1000 / total) : static_cast<int>(done));
    if (cancellable) {
        m_text->setText(QStringLiteral("Exporting frame %1 of %2").arg(done).arg(total));
    } else if (done < total) {
        m_text->setText(QStringLiteral("Cancelling..."));
    } else {
        m_text->setText(QStringLiteral("Writing files..."));
    }
    m_cancel->setEnabled(cancellable);
    // Wide enough for the largest count, so the text neither jumps nor gets cut as it grows.
    m_text->setMinimumWidth(std::max(
        m_text->sizeHint().width(),
        m_text->fontMetrics().horizontalAdvance(
            QStringLiteral("Exporting frame %1 of %1").arg(std::max<std::int64_t>(total, 0)))));
}

void ExportProgressBar::end() {
    m_running = false;
    m_showTimer->stop();
    hide();
}

QString ExportProgressBar::text() const {
    return m_text->text();
}

} // namespace tavrel
