// Every text 40 % longer (the pseudo-language of the tests): the window, the
// About panel, a failure's message box, the question before an apply that
// cannot keep the look and the progress dialog still show
// each text whole, apart from every other, and every text is marked, so
// none escaped translation. Runs at scale 1 and 2 (QT_SCALE_FACTOR).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/job_progress.h"
#include "tests/app/browse_fixture.h"
#include "tests/app/shown_window.h"
#include "tests/support/pseudo_translator.h"
#include "tests/support/tmpfs_mount.h"

namespace qs_test {
namespace {

bool isText(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return !b->text().isEmpty();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    return false;
}

// Where a control's text is drawn, in `top`'s coordinates, and whether the
// control has room for all of it.
struct Drawn {
    QRect rect;
    bool whole;
};

Drawn drawnText(const QWidget* w, const QWidget* top) {
    const QFontMetrics fm(w->font());
    QRect inner, need;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        inner = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        need = fm.boundingRect(inner, Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
    } else {
        const auto* l = qobject_cast<const QLabel*>(w);
        inner = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = static_cast<int>(l->alignment()) |
                          (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        need = fm.boundingRect(inner, flags, l->text());
    }
    const bool whole = need.width() <= inner.width() && need.height() <= inner.height();
    return {QRect(w->mapTo(top, need.topLeft()), need.size()), whole};
}

QString describe(const QWidget* w) {
    const QString name = w->objectName().isEmpty()
                             ? QString::fromLatin1(w->metaObject()->className())
                             : w->objectName();
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    return name + QStringLiteral(" '") + text + QLatin1Char('\'');
}

// Every shown text under `top` is marked, whole, inside its parent, and
// clear of every other text and every other shown control beside it.
void expectTextsHold(QWidget* top) {
    QList<QWidget*> texts;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isVisibleTo(top) && isText(w)) texts.push_back(w);
    }
    ASSERT_FALSE(texts.isEmpty()) << describe(top).toStdString();
    for (QWidget* w : texts) {
        const std::string what = describe(w).toStdString();
        const Drawn d = drawnText(w, top);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const QString text = button ? button->text() : qobject_cast<QLabel*>(w)->text();
        EXPECT_TRUE(isPseudo(text)) << what << " is not translated";
        EXPECT_TRUE(d.whole) << what << " is cut";
        const QWidget* parent = w->parentWidget();
        const QRect inParent(parent->mapTo(top, QPoint(0, 0)), parent->size());
        EXPECT_TRUE(inParent.contains(d.rect))
            << what << " runs out of " << describe(parent).toStdString();
        for (QWidget* o : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (o == w || !o->isVisibleTo(top)) continue;
            const QRect r =
                isText(o) ? drawnText(o, top).rect : QRect(o->mapTo(top, QPoint(0, 0)), o->size());
            EXPECT_FALSE(d.rect.intersects(r)) << what << " overlaps " << describe(o).toStdString();
        }
    }
}

class Pseudo : public Shown {
  protected:
    void SetUp() override {
        QCoreApplication::installTranslator(&pseudo_);
        Shown::SetUp();
    }
    void TearDown() override {
        Shown::TearDown();
        QCoreApplication::removeTranslator(&pseudo_);
    }
    PseudoTranslator pseudo_;
};

TEST_F(Pseudo, WindowAndAboutPanelHoldEveryText) {
    ASSERT_NO_FATAL_FAILURE(show());
    expectTextsHold(&window());
    // Open, the panel covers the window's controls: its own texts count.
    window().showAbout();
    expectTextsHold(panel());
}

// Runs `look` on the first message box that comes up, then closes it. It
// looks on a timer: a box may come only after a job's own event loop ends,
// which a wait inside that loop would hold up.
class OnMessageBox {
  public:
    explicit OnMessageBox(std::function<void(QMessageBox&)> look) : look_(std::move(look)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || seen_) return;
            seen_ = true;
            look_(*box);
            box->done(0);
        });
        poll_.start(20);
    }
    bool seen() const { return seen_; }

  private:
    std::function<void(QMessageBox&)> look_;
    QTimer poll_;
    bool seen_ = false;
};

TEST_F(Pseudo, AFailuresMessageHoldsItsText) {
    ASSERT_NO_FATAL_FAILURE(show(false));
    window().setMessageSink(nullptr);  // the real message box
    const OnMessageBox box([](QMessageBox& b) { expectTextsHold(&b); });
    fs::remove_all(skins_ / "blue");
    const int blue = entryIndex(*dir(), "blue");
    ASSERT_NE(blue, 99);
    dir()->setListIndex(blue);
    QTest::keyClick(dir(), Qt::Key_Return);
    EXPECT_TRUE(box.seen()) << "no message box came";
}

#ifndef _WIN32  // a folder made read-only by a mount
TEST_F(Pseudo, TheQuestionBeforeAnApplyHoldsItsTexts) {
    ASSERT_NO_FATAL_FAILURE(show());
    // A read-only skins folder cannot keep the look: the program asks.
    ReadOnlyBind readOnly(skins_);
    ASSERT_TRUE(readOnly.readOnly());
    const OnMessageBox box([](QMessageBox& b) { expectTextsHold(&b); });
    ok()->click();
    EXPECT_TRUE(box.seen()) << "no question came";
}
#endif

TEST_F(Pseudo, ProgressDialogHoldsItsTexts) {
    ASSERT_NO_FATAL_FAILURE(show());
    platform::Progress progress;
    progress.setTotals(125, 3 * 1024 * 1024);
    for (int i = 0; i < 60; ++i) progress.addFile();
    progress.addBytes(1536 * 1024);
    app::JobProgressDialog dialog(
        &window(), app::ChooserWindow::tr("Applying %1").arg(QStringLiteral("blue")), progress);
    dialog.showNow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    expectTextsHold(&dialog);
    dialog.requestCancel();  // the longer text it then says
    expectTextsHold(&dialog);
    dialog.hide();
}

}  // namespace
}  // namespace qs_test
