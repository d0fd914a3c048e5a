/*
 * Fills a combo box with the drives and reports each change of selection to one change handler. A
 * change made by the user arrives through onIndexChanged(), which passes a failure to the user
 * failure handler; setDrive() runs the change handler itself and returns its result. assigning_
 * keeps the first route quiet while code moves the selection, and shown_ remembers the index last
 * accounted for.
 */
#include "controls/drive_list.h"

#include "controls/accessible_controls.h"

#include <cctype>
#include <string>
#include <utility>

#include "resources/pictures.h"

namespace controls {
namespace {

// std::toupper is undefined for negative values other than EOF, hence the cast to unsigned char
// first.
char upper(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// "c: [drive_c]": the drive's name and the last name of its root folder.
QString caption(const platform::DriveTable& table, const platform::Drive& drive) {
    QString text = QString::fromStdString(drive.name());
    if (!table.isReady(drive.letter)) return text;
    return text + QStringLiteral(" [") + QString::fromStdString(drive.label()) +
           QStringLiteral("]");
}

}  // namespace

DriveList::DriveList(const platform::System& system, QWidget* parent)
    : QComboBox(parent), system_(system) {
    installAccessibleControls();
    setEditable(false);
    fill();
    const int current = indexOf(system_.currentDrive());
    setCurrentIndex(current >= 0 ? current : 0);
    shown_ = currentIndex();
    // Connected only after the first selection, so filling the box runs no handler.
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::onIndexChanged);
}

void DriveList::fill() {
    const auto& table = system_.drives();
    const QIcon ready = resources::driveIcon(true);
    const QIcon notReady = resources::driveIcon(false);
    for (const platform::Drive& drive : table.drives()) {
        addItem(table.isReady(drive.letter) ? ready : notReady, caption(table, drive),
                QVariant(static_cast<int>(drive.letter)));
    }
}

int DriveList::indexOf(char letter) const {
    // The letter is stored and searched as an int in upper case, so 'c' finds drive C; findData()
    // gives -1 when there is no match.
    return findData(QVariant(static_cast<int>(upper(letter))));
}

char DriveList::drive() const {
    const QVariant letter = currentData();
    return letter.isValid() ? static_cast<char>(letter.toInt()) : '\0';
}

platform::Result<void> DriveList::setDrive(char letter) {
    const int index = indexOf(letter);
    if (index < 0) {
        return platform::Error{platform::ErrorKind::PathNotFound,
                               std::string(1, upper(letter)) + ":",
                               tr("there is no such drive").toStdString()};
    }
    if (index == currentIndex()) return {};
    // The signal fires inside setCurrentIndex(), so the count must be raised around it or the
    // handler would run twice.
    ++assigning_;
    setCurrentIndex(index);
    --assigning_;
    // Set before the handler runs, so a nested selection call compares against the new drive.
    shown_ = index;
    if (!changeHandler_) return {};
    return changeHandler_();
}

void DriveList::restoreDrive(char letter) {
    const int index = indexOf(letter);
    if (index < 0) return;
    ++assigning_;
    setCurrentIndex(index);
    --assigning_;
    shown_ = index;
}

void DriveList::setChangeHandler(ChangeHandler handler) {
    changeHandler_ = std::move(handler);
}

void DriveList::setUserFailureHandler(UserFailureHandler handler) {
    userFailureHandler_ = std::move(handler);
}

void DriveList::onIndexChanged(int index) {
    if (assigning_ > 0 || index < 0 || index == shown_) return;
    // Read before shown_ moves on, because the failure handler needs the letter being left. With
    // no earlier selection it is '\0'.
    const QVariant before = itemData(shown_);
    const char previous = before.isValid() ? static_cast<char>(before.toInt()) : '\0';
    shown_ = index;
    if (!changeHandler_) return;
    auto changed = changeHandler_();
    if (!changed && userFailureHandler_) userFailureHandler_(changed.error(), previous);
}

}  // namespace controls
