// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

namespace platform {

// The open-file dialog. Filters are written as "label|pattern|label|pattern"; the first pair is
// preselected. The chosen file and its folder must exist; the process's current directory is never
// changed by it.
class CommonDialog {
public:
    CommonDialog();
    ~CommonDialog();
    void setTitle(const std::string& title);
    void setFilter(const std::string& filter);

    // Modal. On OK the file name becomes the full path of the chosen file and true is returned; on cancel
    // false is returned and the file name keeps what it held.
    bool showOpen();
    const std::string& fileName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
