/*
 * Shows one small picture per page in a list view, backed by a private model that keeps its own
 * copy of the viewer's document pointer, completion flag and page count. refresh() first lets the
 * model catch up with the viewer, then marks the page in view; pictures are painted when the view
 * asks data() for a decoration. Rows count from 0 and the viewer's pages from 1, so each crossing
 * adds or subtracts one.
 */
#include "output/page_thumbnails.h"

#include "output/report_viewer.h"
#include "platform/report/document.h"
#include "platform/ui/guard.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <map>

namespace output {

namespace {
// Pictures kept; the ones farthest from the last painted go first.
constexpr std::size_t kPicturesKept = 200;
}  // namespace

class PageThumbnails::Pages : public QAbstractListModel {
public:
    explicit Pages(ReportViewer& viewer, QObject* parent) : QAbstractListModel(parent), viewer_(viewer) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= count_) return {};
        if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
        if (role == Qt::ToolTipRole) return QStringLiteral("Página %1").arg(index.row() + 1);
        if (role == Qt::DecorationRole) return picture(index.row());
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignHCenter | Qt::AlignTop);
        return {};
    }

    // The document laid out so far: new pages are added; another document,
    // or one just completed (its page totals print now), starts afresh.
    void follow() {
        const platform::report::Document* document = viewer_.document();
        const int pages = viewer_.pageCount();
        const bool complete = document && document->isComplete();
        // Cached pictures are keyed by page number alone, so they hold for one document in one
        // state. Growth from 10 to 14 pages keeps them and inserts rows 10 to 13.
        if (document != document_ || complete != complete_ || pages < count_) {
            beginResetModel();
            document_ = document;
            complete_ = complete;
            count_ = pages;
            pictures_.clear();
            endResetModel();
        } else if (pages > count_) {
            beginInsertRows({}, count_, pages - 1);
            count_ = pages;
            endInsertRows();
        }
    }

    // Without a document or a positive page width the ratio is 297/210, which makes the picture
    // 100 by 141 pixels.
    QSize pictureSize() const {
        const platform::report::Document* document = viewer_.document();
        const double ratio = document && document->pageWidthMm() > 0
                                 ? document->pageHeightMm() / document->pageWidthMm()
                                 : 297.0 / 210.0;
        return QSize(kPictureWidth, int(std::lround(kPictureWidth * ratio)));
    }

private:
    QPixmap picture(int page) const {
        if (auto found = pictures_.find(page); found != pictures_.end()) return found->second;
        const QSize size = pictureSize();
        QPixmap pixmap(size);
        pixmap.fill(Qt::white);
        {
            // The inner block ends the painter before the pixmap is copied into the cache.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing, true);
            document_->paintPage(page, painter, QRectF(QPointF(0, 0), QSizeF(size)));
            painter.setPen(QColor(96, 96, 96));
            // A one-pixel outline reaches one pixel past its rectangle at the right and bottom,
            // hence the shrinking.
            painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
        }
        // The map is sorted, so the farthest page is at one of its ends. With pages 0 to 199 kept
        // and 150 wanted, page 0 (150 away) goes before page 199 (49 away).
        while (pictures_.size() >= kPicturesKept) {
            auto first = pictures_.begin();
            auto last = std::prev(pictures_.end());
            pictures_.erase(std::abs(first->first - page) > std::abs(last->first - page) ? first : last);
        }
        return pictures_.emplace(page, pixmap).first->second;
    }

    ReportViewer& viewer_;
    const platform::report::Document* document_ = nullptr;
    bool complete_ = false;
    int count_ = 0;
    // Mutable because the const data() fills it.
    mutable std::map<int, QPixmap> pictures_;
};

PageThumbnails::PageThumbnails(ReportViewer& viewer, QWidget* parent)
        : QListView(parent), viewer_(viewer), pages_(new Pages(viewer, this)) {
    setObjectName(QStringLiteral("Miniaturas"));
    setModel(pages_);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the page box
    setIconSize(pages_->pictureSize());
    setSpacing(6);
    setFixedWidth(kPictureWidth + 2 * 6 + 2 * frameWidth() + 24);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (following_) return;
        platform::ui::guarded(this, [&] { viewer_.gotoPage(index.row() + 1); });
    });
}

PageThumbnails::~PageThumbnails() = default;

// follow() must run first, as the range check below uses the model's row count.
void PageThumbnails::refresh() {
    pages_->follow();
    setIconSize(pages_->pictureSize());
    const int page = viewer_.absolutePageNo() - 1;
    if (page < 0 || page >= pages_->rowCount()) return;
    following_ = true;
    const QModelIndex index = pages_->index(page);
    // Scrolls only when the mark moves, so repeated refreshes leave the user's own scrolling of
    // the panel alone.
    if (currentIndex() != index) {
        setCurrentIndex(index);
        scrollTo(index);
    }
    following_ = false;
}

}  // namespace output
