#include "ui/common/scrolling_dialog.h"

#include "ui/common/heading_label.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrel {

ScrollingDialog::ScrollingDialog(const QString& windowTitle, const QSize& size,
                                 const QMargins& margins, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(windowTitle);
    resize(size);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(margins);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget(scroll);
    scroll->setWidget(m_body);
    m_column->addWidget(scroll, 1);
}

QLabel* ScrollingDialog::addTitle(const QString& text, int pixelSize) {
    QLabel* title = makeHeading(text, HeadingSize::pixels(pixelSize), this);
    m_column->insertWidget(0, title);
    return title;
}

QPushButton* ScrollingDialog::addCloseButton() {
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the dialog, as Escape does, unless a button of the body has the focus. The
    // focus starts on Close, so an Enter right after opening never presses a body button (the
    // About dialog's first control opens a web page).
    close->setDefault(true);
    close->setFocus();
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_column->addWidget(buttons);
    return close;
}

} // namespace tavrel
