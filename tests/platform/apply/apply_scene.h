// A prefix for the tests that run a real process mid-apply:
//   C:\Skins\Blue and C:\Skins\Red  five bitmaps each, of different bytes
//   D:\bmps                         an older skin under three of those names,
//                                   two of them in other cases, and strangers'
//                                   files, one hidden and named like ours.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/prefix_fixture.h"

namespace qs_test {

class ApplyScene {
  public:
    static inline const std::vector<std::string> kNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp",
                                                           "e.bmp"};
    static inline const std::vector<std::string> kStored = {"A.BMP", "", "c.bmp", "", "E.bmp"};
    // What the previous look says of the files the last apply put there.
    static inline const std::string kLookRecord = ".~qs-look-record.tmp";

    ApplyScene() : bmps_(tp_.dir() / "drive_d" / "bmps") {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const auto size = 3000 + 700 * i;
            TempPrefix::writeFile(skin("Blue") / kNames[i], std::string(size, char('a' + i)));
            TempPrefix::writeFile(skin("Red") / kNames[i], std::string(size + 9, char('A' + i)));
            if (!kStored[i].empty()) TempPrefix::writeFile(bmps_ / kStored[i], "old " + kStored[i]);
        }
        TempPrefix::writeFile(bmps_ / "keep.txt", "a stranger's");
        TempPrefix::writeFile(bmps_ / ".~qs-stage-1-1.tmp", "a stranger's, named like ours");
        old_ = TempPrefix::snapshot(bmps_);
    }

    fs::path skin(const std::string& name) const { return skins() / name; }
    // The skins folder, where the looks are kept.
    fs::path skins() const { return tp_.dir() / "drive_c" / "Skins"; }
    const fs::path& bmps() const { return bmps_; }
    const TempPrefix& prefix() const { return tp_; }
    Snapshot now() const { return TempPrefix::snapshot(bmps_); }
    // The bitmap folder before any apply.
    const Snapshot& old() const { return old_; }
    // The bitmap folder once `name` is applied over the old skin.
    Snapshot applied(const std::string& name) const {
        Snapshot want = old_;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const std::string& stored = kStored[i].empty() ? kNames[i] : kStored[i];
            want[stored] = TempPrefix::readFile(skin(name) / kNames[i]);
        }
        return want;
    }

    // The step names a child run with QS_TRACE reported, in order.
    static std::vector<std::string> steps(const std::string& output) {
        std::vector<std::string> names;
        std::istringstream lines(output);
        int n = 0;
        std::string name;
        while (lines >> n >> name) names.push_back(name);
        return names;
    }

    // apply_child applying skin `name` to D:\bmps, or recovering it when
    // `name` is empty; run through `wrapper` (as "setpriv ...") when given.
    std::unique_ptr<ChildProcess> start(const std::string& name, ChildProcess::Env env,
                                        std::vector<std::string> wrapper = {}) const {
        std::vector<std::string> args = std::move(wrapper);
        args.insert(args.end(),
                    {QS_APPLY_CHILD, tp_.prefix().string(), "C:\\Skins\\" + name, "D:\\bmps"});
        args.insert(args.end(), kNames.begin(), kNames.end());
        if (name.empty()) env.emplace_back("QS_RECOVER", "1");
        return std::make_unique<ChildProcess>(args, env);
    }

  private:
    TempPrefix tp_;
    fs::path bmps_;
    Snapshot old_;
};

}  // namespace qs_test
