// The program in its user's language: which catalogues a start takes, the
// window's and Qt's own texts in German and French, the German plurals of
// a job's progress, and failures in words of the language.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "app/error_text.h"
#include "app/job_progress.h"
#include "platform/base/faults.h"
#include "tests/app/drop_files.h"
#include "tests/app/shown_window.h"
#include "tests/app/speaking.h"
#include "tests/app/step_gate.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

// Qt gives a standard button its text as it is added, so the result is in the language in force at
// the call. The box is never shown; it owns the button, and the text is copied out before both go.
QString qtCancelText() {
    QMessageBox box;
    return box.addButton(QMessageBox::Cancel)->text();
}

// --- which catalogues a start takes --------------------------------------

struct LoadRow {
    const char* name;
    // In the user's order of preference.
    QStringList uiLanguages;
    // Empty where the program stays in English.
    const char* taken;
    const char* qtCancel;  // Qt's own button, from Qt's catalogue
};

// Without this GoogleTest would print a failing row as raw bytes.
std::ostream& operator<<(std::ostream& os, const LoadRow& r) {
    return os << r.name;
}

// The order of the languages decides. With es-ES, fr-FR, de-DE, Spanish is passed over and French
// is met before German, so "fr" is taken. With en-GB before de-DE the search ends at English,
// which needs no catalogue.
const LoadRow kLoadRows[] = {
    {"german", {"de-DE"}, "de", "Abbrechen"},
    {"austrian_finds_german", {"de-AT", "en-US"}, "de", "Abbrechen"},
    {"canadian_french", {"fr-CA"}, "fr", "Annuler"},
    {"first_language_spoken_wins", {"es-ES", "fr-FR", "de-DE"}, "fr", "Annuler"},
    {"english_before_german_stays_english", {"en-GB", "de-DE"}, "", "Cancel"},
    // Qt speaks Spanish, the program does not: Qt's buttons stay English too.
    {"unspoken_language_takes_not_even_qt", {"es-ES"}, "", "Cancel"},
};

// The plain TEST of the same name below does not clash with this fixture: the rows run in a suite
// called Rows/Loading.
class Loading : public ::testing::TestWithParam<LoadRow> {};

TEST_P(Loading, TakesTheFirstLanguageSpokenWithQtsOwnCatalogue) {
    const LoadRow& row = GetParam();
    // Named so that it lives to the end of the test; a temporary would be gone before
    // qtCancelText() builds its button.
    const Speaking speaking(row.uiLanguages);
    EXPECT_EQ(speaking.language().toStdString(), row.taken);
    EXPECT_EQ(qtCancelText().toStdString(), row.qtCancel);
}

INSTANTIATE_TEST_SUITE_P(Rows, Loading, ::testing::ValuesIn(kLoadRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Where the system has no Qt catalogue (Windows), the copy compiled in serves.
TEST(Loading, QtsOwnCataloguesAreCompiledIn) {
    // The first element is spelled std::pair because the list's type is deduced from it; the bare
    // braces of the second could not supply one.
    for (const auto& [language, cancel] : {std::pair{"de", "Abbrechen"}, {"fr", "Annuler"}}) {
        // Asked directly and never installed, so no other translator can supply the answer. The
        // ":/" path names a compiled-in resource, which no file on the disk can stand in for.
        QTranslator qt;
        ASSERT_TRUE(qt.load(QStringLiteral(":/i18n/qtbase_") + QLatin1String(language)))
            << language;
        EXPECT_EQ(qt.translate("QPlatformTheme", "Cancel").toStdString(), cancel);
    }
}

// --- the window's texts ---------------------------------------------------

struct WindowTexts {
    const char* language;
    const char* ok;
    const char* exit;
    const char* aboutTitle;
    const char* product;
    const char* version;
    const char* aboutName;  // the About picture, for a screen reader
};

std::ostream& operator<<(std::ostream& os, const WindowTexts& r) {
    return os << r.language;
}

const WindowTexts kWindowTexts[] = {
    {"en", "&OK", "&Exit", "About...", "Skins for QUVEX", "Version 2", "About"},
    {"de", "&OK", "&Beenden", "Über...", "Skins für QUVEX", "Version 2", "Über"},
    {"fr", "&OK", "&Quitter", "À propos...", "Habillages pour QUVEX", "Version 2", "À propos"},
};

// Alt plus each letter presses one button only.
void expectDistinctMnemonics(const QStringList& captions) {
    // Lower-case, so that "&OK" and an "&o" would count as the same key.
    std::set<QChar> letters;
    for (const QString& caption : captions) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        // On failure this leaves only the helper, and the calling test goes on. It also keeps the
        // -1 of a missing '&' from reaching the lookup below.
        ASSERT_GE(at, 0) << caption.toStdString() << " has no mnemonic";
        EXPECT_TRUE(letters.insert(caption.at(at + 1).toLower()).second)
            << caption.toStdString() << " shares its mnemonic";
    }
}

// Shown already brings the GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring a second one.
class InLanguage : public Shown, public ::testing::WithParamInterface<WindowTexts> {
  protected:
    void SetUp() override {
        // Before Shown::SetUp(), so that texts fetched while it runs are already in the row's
        // language.
        speaking_.emplace(QStringList{QString::fromLatin1(GetParam().language)});
        Shown::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp(): the language outlasts what Shown takes down.
        Shown::TearDown();
        speaking_.reset();
    }
    // The name must be that of a button or of a Label; a button is tried first.
    QString text(const char* name) {
        if (auto* b = run_.control<QAbstractButton>(name)) return b->text();
        return run_.control<controls::Label>(name)->text();
    }

    std::optional<Speaking> speaking_;
};

TEST_P(InLanguage, WindowAndAboutPanelSpeakItCaptionStays) {
    const WindowTexts& want = GetParam();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("QUVEX Skins"));
    EXPECT_EQ(text("Command1"), QString::fromUtf8(want.ok));
    EXPECT_EQ(text("Command2"), QString::fromUtf8(want.exit));
    EXPECT_EQ(text("Lang"), QString::fromUtf8(want.aboutTitle));
    EXPECT_EQ(text("Label2"), QString::fromUtf8(want.product));
    EXPECT_EQ(text("Label18"), QString::fromUtf8(want.version));
    EXPECT_EQ(widget("Picture1")->accessibleName(), QString::fromUtf8(want.aboutName));
    // Only these two carry an '&': the caption of Lang has none in any row and would fail the
    // check.
    expectDistinctMnemonics({text("Command1"), text("Command2")});
    // The question before an apply without the looks; Qt's Cancel beside it
    // has no mnemonic (Esc presses it).
    EXPECT_TRUE(app::ChooserWindow::tr("&Apply without keeping the look").contains(u'&'));
}

INSTANTIATE_TEST_SUITE_P(Languages, InLanguage, ::testing::ValuesIn(kWindowTexts),
                         [](const auto& row) { return std::string(row.param.language); });

// --- German plurals in a job's progress -----------------------------------

struct PluralRow {
    int archives;
    int filesEach;
    const char* title;
    const char* files;  // what the dialog says of the first archive's files
};

std::ostream& operator<<(std::ostream& os, const PluralRow& r) {
    return os << r.archives << " archives";
}

// One archive is called by its name, several by their number. The comma after the count matters:
// "1 Datei" alone would also match the start of a wrong "1 Dateien".
const PluralRow kGermanPlurals[] = {
    {1, 1, "skin0.zip wird hinzugefügt", "1 Datei, "},
    {2, 2, "2 Skin-Archive werden hinzugefügt", "2 Dateien, "},
    {5, 5, "5 Skin-Archive werden hinzugefügt", "5 Dateien, "},
};

class GermanProgress : public Shown, public ::testing::WithParamInterface<PluralRow> {
  protected:
    void SetUp() override {
        Shown::SetUp();
        downloads_ = TempPrefix::makeFolder(run_.host("c:/downloads"));
    }
    // Runs even when an ASSERT ended the test early, so the gate is not left held for the next
    // row.
    void TearDown() override { StepGate::release(); }

    // Built with the fixture, so it is in force before SetUp() and until after TearDown().
    Speaking speaking_{{QStringLiteral("de-DE")}};
    fs::path downloads_;
};

TEST_P(GermanProgress, SaysArchivesAndFilesInTheRightForm) {
    const PluralRow& row = GetParam();
    show();
    std::vector<fs::path> archives;
    for (int a = 0; a < row.archives; ++a) {
        const std::string skin = "skin" + std::to_string(a);
        archives.push_back(downloads_ / (skin + ".zip"));
        testzip::ZipBuilder zip(archives.back());
        for (int f = 0; f < row.filesEach; ++f)
            zip.file(skin + "/" + std::to_string(f) + ".bmp", std::string(4000, 'x'));
        zip.close();
    }
    // Set before the drop: the job waits at the gate until it is opened, which keeps the dialog up
    // while its texts are read.
    StepGate::holdAt(platform::faults::Step::Unpacked, 1);
    QString title, label, cancel, cancelling;
    // Queued before the drop because dropFiles() does not return until the job is over; this runs
    // in the event loop that turns meanwhile. The strings it fills are checked after the drop.
    QTimer::singleShot(0, &window(), [&] {
        auto dialog = [&] { return window().findChild<app::JobProgressDialog*>(); };
        if (!QTest::qWaitFor([&] { return StepGate::reached && dialog() && dialog()->isVisible(); },
                             10000)) {
            // Opened on a timeout too, or the held job would keep dropFiles() from returning. The
            // strings then stay empty and the checks fail.
            StepGate::open = true;
            return;
        }
        // The counts come with the dialog's next refresh.
        (void)QTest::qWaitFor(
            [&] { return dialog()->labelText().contains(QStringLiteral(" von ")); }, 2000);
        title = dialog()->windowTitle();
        label = dialog()->labelText();
        // Found by object name, since its text is what is being tested.
        QPushButton* button = dialog()->findChild<QPushButton*>(QStringLiteral("CancelJob"));
        cancel = button->text();
        QTest::mouseClick(button, Qt::LeftButton);
        // Read before the gate opens, while the job cannot yet end and take the dialog away.
        cancelling = dialog()->labelText();
        StepGate::open = true;
    });
    ASSERT_TRUE(dropFiles(window(), dir(), archives));
    EXPECT_EQ(title, QString::fromUtf8(row.title));
    EXPECT_TRUE(label.startsWith(title + u'\n' + QString::fromUtf8(row.files)))
        << label.toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral(" Byte von "))) << label.toStdString();
    EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
    EXPECT_EQ(cancelling, QStringLiteral("Wird abgebrochen…"));
}

INSTANTIATE_TEST_SUITE_P(Archives, GermanProgress, ::testing::ValuesIn(kGermanPlurals),
                         [](const auto& row) { return std::to_string(row.param.archives); });

// --- failures in words ----------------------------------------------------

TEST(ErrorText, InEnglishIsTheErrorsOwnMessage) {
    // Goes by number up to and including LooksNotKept; a kind numbered above it would not be
    // tried.
    for (int k = 0; k <= static_cast<int>(platform::ErrorKind::LooksNotKept); ++k) {
        const auto kind = static_cast<platform::ErrorKind>(k);
        for (const platform::Error& e :
             {platform::Error{kind, "D:\\a\\b.bmp", "the file is read-only"},
              platform::Error{kind, "", "why"}, platform::Error{kind, "C:\\", ""},
              platform::Error{kind, "D:\\b\\.~qs-apply.tmp", "it grew", "D:\\b\\.~qs-w"},
              platform::Error{kind, "", ""}}) {
            // Compared with message() itself, so a change of the English wording needs no change
            // here.
            EXPECT_EQ(app::errorText(e).toStdString(), e.message());
        }
    }
}

struct ErrorRow {
    const char* language;
    platform::Error error;
    const char* text;
};

// The parts are kind, path, then the reason in brackets, and an empty part goes with its
// punctuation: DiskFull with neither is just "Datenträger voll". A reason is translated only as a
// whole known sentence: in French "the file is read-only" becomes "le fichier est en lecture
// seule", while a bare "read-only" stays.
const ErrorRow kErrorRows[] = {
    {"de",
     {platform::ErrorKind::PathNotFound, "D:\\Skins\\rot", "no such folder"},
     "Pfad nicht gefunden: D:\\Skins\\rot (no such folder)"},
    {"de", {platform::ErrorKind::DiskFull, "", ""}, "Datenträger voll"},
    {"fr",
     {platform::ErrorKind::PermissionDenied, "C:\\quvex\\bmps", "read-only"},
     "Accès refusé : C:\\quvex\\bmps (read-only)"},
    {"fr", {platform::ErrorKind::BadArchive, "", "cut short"}, "Archive endommagée (cut short)"},
    // A reason of the platform's own is said in the language too.
    {"de",
     {platform::ErrorKind::DeviceUnavailable, "E:\\",
      "the drive's folder is missing or unreadable"},
     "Gerät nicht verfügbar: E:\\ (der Ordner des Laufwerks fehlt oder ist nicht lesbar)"},
    {"fr",
     {platform::ErrorKind::PermissionDenied, "D:\\bmps\\a.bmp", "the file is read-only"},
     "Accès refusé : D:\\bmps\\a.bmp (le fichier est en lecture seule)"},
};

// The host's words (a made-up reason stands for them) come back as they are.
TEST(ErrorText, SaysTheKindInTheLanguageAndKeepsPathAndHostsReason) {
    for (const ErrorRow& row : kErrorRows) {
        // Made anew for each row and gone at the end of its turn, so German and French never
        // overlap.
        const Speaking speaking({QString::fromLatin1(row.language)});
        EXPECT_EQ(app::errorText(row.error), QString::fromUtf8(row.text)) << row.text;
    }
}

}  // namespace
}  // namespace qs_test
