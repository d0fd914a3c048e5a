// What the check of a skin says to the user, in plain words: the status line
// under the folder list, the refusal and the question before OK.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "setup/skin_check.h"

namespace app {

class CheckText {
    Q_DECLARE_TR_FUNCTIONS(CheckText)

  public:
    // One line: what OK does ("Replaces 58 bitmaps, adds 2; keys.bmp and
    // sqrt.bmp differ in size. Keeps 12 bitmaps of the current look.").
    static QString line(const setup::SkinCheck& check);
    // The line, then every file it is about.
    static QString full(const setup::SkinCheck& check);
    // Why OK refuses: each broken file and what is wrong with it.
    static QString refusal(const setup::SkinCheck& check);
    // The question on differing files: each with both sizes.
    static QString question(const setup::SkinCheck& check);

  private:
    static QString names(const std::vector<QString>& all);
    static QString shape(const setup::BitmapShape& s);
    static QString whatDiffers(const setup::SkinCheck& check);
};

}  // namespace app
