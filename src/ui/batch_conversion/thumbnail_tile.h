#pragma once

#include <QImage>
#include <QWidget>

class QToolButton;

namespace tavrel {

class ProgressSpinner;

/// One picked file in the batch converter's strip: its picture shrunk to fit (never
/// enlarged), a light grey tile with an error mark when it cannot be shown, a red remove
/// control at the top right and the file name on a dark band along the bottom.
class ThumbnailTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;

    enum class Content { Loading, Picture, Error };

    ThumbnailTile(const QString& path, QWidget* parent = nullptr);

    const QString& path() const { return m_path; }
    /// The text on the name band: the file name of the path.
    const QString& name() const { return m_name; }
    Content content() const { return m_content; }
    /// Turns while the picture is being read.
    ProgressSpinner* spinner() const { return m_spinner; }

    void showLoading();
    void showPicture(const QImage& picture);
    void showError();
    /// Locked tiles keep their remove control disabled.
    void setLocked(bool locked);
    QToolButton* removeButton() const { return m_remove; }

    QSize sizeHint() const override;

signals:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_path;
    QString m_name;
    Content m_content = Content::Loading;
    QImage m_picture;
    QToolButton* m_remove = nullptr;
    ProgressSpinner* m_spinner = nullptr;
};

} // namespace tavrel
