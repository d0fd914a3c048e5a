#include "app/job_progress.h"

#include <exception>
#include <limits>
#include <optional>
#include <thread>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "app/on_screen.h"
#include "app/readable_colours.h"

namespace app {
namespace {

constexpr int kBarSteps = 1000;
constexpr std::chrono::milliseconds kRefreshEvery{100};

// Qt says the IEC units in English and has no words of its own for bytes
// in some languages: both come from our catalogue.
const char* const kUnits[] = {
    QT_TRANSLATE_NOOP("app::JobProgressDialog", "KiB"),
    QT_TRANSLATE_NOOP("app::JobProgressDialog", "MiB"),
    QT_TRANSLATE_NOOP("app::JobProgressDialog", "GiB"),
    QT_TRANSLATE_NOOP("app::JobProgressDialog", "TiB"),
};

QString sizeText(std::uint64_t bytes) {
    if (bytes < 1024) return JobProgressDialog::tr("%n bytes", nullptr, static_cast<int>(bytes));
    const QString text = QLocale().formattedDataSize(static_cast<qint64>(bytes));
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    const QString unit = text.mid(space + 1);
    for (const char* known : kUnits) {
        if (unit == QLatin1String(known))
            return text.left(space + 1) + JobProgressDialog::tr(known);
    }
    return text;
}

QString countsText(const platform::Progress::Counts& c) {
    const QString files =
        c.filesTotal != 0
            ? JobProgressDialog::tr("%1 of %n files", nullptr, static_cast<int>(c.filesTotal))
                  .arg(c.files)
            : JobProgressDialog::tr("%n files", nullptr, static_cast<int>(c.files));
    const QString bytes =
        c.bytesTotal != 0
            ? JobProgressDialog::tr("%1 of %2").arg(sizeText(c.bytes), sizeText(c.bytesTotal))
            : sizeText(c.bytes);
    return JobProgressDialog::tr("%1, %2", "files, bytes").arg(files, bytes);
}

int barValue(const platform::Progress::Counts& c) {
    if (c.bytesTotal != 0) {
        return static_cast<int>(std::min<std::uint64_t>(c.bytes, c.bytesTotal) * kBarSteps /
                                c.bytesTotal);
    }
    if (c.filesTotal != 0) return static_cast<int>(c.files * kBarSteps / c.filesTotal);
    return 0;
}

// Until the modal dialog shows, input to the window would reach it: a second
// OK, or a folder opened under the running job. It is held back, all but
// what goes to the dialog; painting and the close box go on.
class InputHold : public QObject {
  public:
    InputHold(QWidget* window, QWidget* dialog) : window_(window), dialog_(dialog) {
        if (window_ != nullptr) qApp->installEventFilter(this);
    }
    ~InputHold() override {
        if (window_ != nullptr) qApp->removeEventFilter(this);
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                break;
            default:
                return false;
        }
        auto* w = qobject_cast<QWidget*>(target);
        if (w == nullptr) return false;
        if (w == dialog_ || dialog_->isAncestorOf(w)) return false;
        return w == window_ || window_->isAncestorOf(w);
    }

  private:
    QWidget* window_;
    QWidget* dialog_;
};

}  // namespace

JobProgressDialog::JobProgressDialog(QWidget* parent, const QString& what,
                                     platform::Progress& progress)
    : QProgressDialog(parent), what_(what), progress_(progress) {
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(what);
    setAccessibleName(what);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setAccessibleName(what);
    setBar(bar);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelJob"));
    cancel_->setAccessibleName(tr("Cancel"));
    setCancelButton(cancel_);
    // The dialog stays up after Cancel until the job has undone its work:
    // the button asks the job, not QProgressDialog, which would hide at once.
    QObject::disconnect(cancel_, &QPushButton::clicked, nullptr, nullptr);
    connect(cancel_, &QPushButton::clicked, this, &JobProgressDialog::requestCancel);
    // QProgressDialog made an Esc shortcut for its own cancel button and one
    // for ours: two, which an active dialog meets before any key handler,
    // take Esc as ambiguous and do nothing. Without them Esc reaches
    // reject(). Nor may canceled() hide the dialog while the job runs on.
    for (QShortcut* shortcut : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
        if (shortcut->key() == QKeySequence(QKeySequence::Cancel)) shortcut->setEnabled(false);
    }
    // Esc while the window behind is still the active one: Qt drops a key to
    // a window a modal dialog blocks before any handler sees it, but tries
    // the program's shortcuts first, and this one is the dialog's own.
    auto* escape = new QShortcut(QKeySequence(QKeySequence::Cancel), this);
    escape->setContext(Qt::ApplicationShortcut);
    connect(escape, &QShortcut::activated, this, &JobProgressDialog::requestCancel);
    QObject::disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
    connect(this, &QProgressDialog::canceled, this, &JobProgressDialog::requestCancel);
    setAutoReset(false);
    setAutoClose(false);
    setRange(0, kBarSteps);
    // Shown by runWithProgress's own timer, never by QProgressDialog's guess
    // of the time left.
    setMinimumDuration(std::numeric_limits<int>::max());
    setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::NonModal);
    refresh();
}

void JobProgressDialog::refresh() {
    const auto counts = progress_.counts();
    if (progress_.cancelRequested()) {
        setLabelText(tr("Cancelling…"));
    } else {
        setLabelText(what_ + QLatin1Char('\n') + countsText(counts));
    }
    cancel_->setEnabled(!progress_.cancelRequested() && !progress_.pastCommitPoint());
    setValue(barValue(counts));
}

void JobProgressDialog::showNow() {
    refresh();
    adjustSize();
    keepTextReadable(*this);
    keepOnScreen(*this);
    show();
}

void JobProgressDialog::requestCancel() {
    progress_.requestCancel();
    refresh();
}

void JobProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    requestCancel();
}

void JobProgressDialog::reject() {
    requestCancel();  // Esc: stays up until the job has stopped
}

namespace {

// An exception must not leave the worker (that ends the program); it comes
// back as the job's failure, in words.
platform::Result<void> runCaught(const Job& job, platform::Progress& progress) {
    try {
        return job(progress);
    } catch (const std::exception& e) {
        return platform::Error{platform::ErrorKind::IoError, {}, e.what()};
    } catch (...) {
        return platform::Error{platform::ErrorKind::IoError,
                               {},
                               JobProgressDialog::tr("an unknown failure").toStdString()};
    }
}

// Should the window's thread leave runWithProgress by an exception (one
// thrown by an event handler comes back out of the loop), the job is asked
// to stop and waited for: a joinable thread's end would abort the program,
// and the job uses what the stack is about to lose.
class Worker {
  public:
    Worker(platform::Progress& progress, std::function<void()> body)
        : progress_(progress), thread_(std::move(body)) {}
    ~Worker() {
        if (!thread_.joinable()) return;
        progress_.requestCancel();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    void join() { thread_.join(); }

  private:
    platform::Progress& progress_;
    std::thread thread_;
};

// The window may ask the job to stop only while it runs.
class Published {
  public:
    Published(platform::Progress** at, platform::Progress& progress) : at_(at) {
        if (at_ != nullptr) *at_ = &progress;
    }
    ~Published() {
        if (at_ != nullptr) *at_ = nullptr;
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

  private:
    platform::Progress** at_;
};

}  // namespace

platform::Result<void> runWithProgress(QWidget* parent, const QString& what, const Job& job,
                                       platform::Progress** current) {
    platform::Progress progress;
    const Published published(current, progress);
    // Written by the worker, read once it is joined.
    std::optional<platform::Result<void>> result;
    QEventLoop loop;
    bool finished = false;
    Worker worker(progress, [&] {
        result.emplace(runCaught(job, progress));
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    {
        JobProgressDialog dialog(parent, what, progress);
        const InputHold hold(parent, &dialog);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &dialog, &JobProgressDialog::refresh);
        tick.start(kRefreshEvery);
        QTimer::singleShot(kProgressShowAfter, &dialog, &JobProgressDialog::showNow);
        loop.exec();
        tick.stop();
        const bool wasActive = dialog.isActiveWindow();
        dialog.hide();  // hidden, not closed: the last window closing would end the program
        // Without a window manager nothing hands the activation back, and
        // the window's next key (Enter on OK) would go nowhere.
        if (wasActive && parent != nullptr && parent->isVisible()) parent->activateWindow();
    }
    // Back before the job said it was done: the application is quitting,
    // which stops every loop at once. The job stops as at the close box.
    if (!finished) progress.requestCancel();
    worker.join();
    return std::move(*result);
}

}  // namespace app
