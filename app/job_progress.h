// Long work off the window's thread: a job runs on a worker while the
// window's thread keeps painting and answering (the window manager's ping,
// assistive technology, the close box); after about half a second a progress
// dialog says what is being done and offers Cancel. The job touches no
// widget; its result comes back here as a value.
#pragma once

#include <chrono>
#include <functional>

#include <QProgressDialog>
#include <QString>

#include "platform/base/progress.h"
#include "platform/base/result.h"

namespace app {

inline constexpr std::chrono::milliseconds kProgressShowAfter{500};

// The dialog over one job. Cancel, Esc and the close box all ask the job to
// stop and leave the dialog up ("Cancelling…") until the job has undone its
// work; past the job's commit point Cancel is disabled.
class JobProgressDialog : public QProgressDialog {
    Q_OBJECT

  public:
    JobProgressDialog(QWidget* parent, const QString& what, platform::Progress& progress);

    // Shows what the job has done so far; called on a timer.
    void refresh();
    // Readable, on screen, then shown.
    void showNow();
    void requestCancel();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    QString what_;
    platform::Progress& progress_;
    QPushButton* cancel_ = nullptr;
};

using Job = std::function<platform::Result<void>(platform::Progress&)>;

// Runs `job` on a worker thread and returns its result; the event loop runs
// meanwhile. With a parent the dialog is window-modal over it; without one
// (the first start, before the window is shown) it stands alone. `current`
// points at the job's progress record while it runs, so the window can ask
// it to stop (its own close box).
platform::Result<void> runWithProgress(QWidget* parent, const QString& what, const Job& job,
                                       platform::Progress** current = nullptr);

}  // namespace app
