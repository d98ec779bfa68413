// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launch/shell.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/launch/desktop_entry.h"
#include "platform/launch/launch.h"

namespace platform {

namespace {

constexpr int kQueryTimeoutMs = 3000;

// The conventional browsers of a Debian desktop, tried in this order when nothing else is set.
constexpr const char* kFallbackBrowsers[] = {"x-www-browser", "sensible-browser", "firefox-esr", "chromium"};

std::vector<std::string> withAddress(std::string program, const std::string& address) {
    std::vector<std::string> argv{std::move(program)};
    if (!address.empty()) argv.push_back(address);
    return argv;
}

// $BROWSER is a list of commands separated by ':'; only its first entry is used, and only as the name
// or path of a program: the entry is never split into words nor expanded.
bool startFromBrowserVariable(const std::string& address) {
    const char* variable = std::getenv("BROWSER");
    if (!variable || !*variable) return false;
    std::string first(variable);
    first = first.substr(0, first.find(':'));
    return !first.empty() && launch::startDetached(withAddress(first, address));
}

bool startDesktopDefault(const std::string& address) {
    std::string id = launch::readOutputOf({"xdg-settings", "get", "default-web-browser"}, kQueryTimeoutMs);
    std::string entry = desktop::findEntryFile(id.substr(0, id.find(';')));
    if (entry.empty()) return false;
    auto argv = desktop::expandExec(desktop::readExecLine(entry), address);
    return argv && launch::startDetached(*argv);
}

}  // namespace

void openWebAddress(const std::string& address) {
    // Most browsers would take an address beginning with '-' for an option of theirs (and not all of
    // them accept "--" before it), so such an address is not passed: the browser opens without a page.
    const std::string page = !address.empty() && address.front() == '-' ? std::string() : address;

    if (startFromBrowserVariable(page)) return;
    if (startDesktopDefault(page)) return;
    for (const char* browser : kFallbackBrowsers) {
        if (launch::startDetached(withAddress(browser, page))) return;
    }
}

}  // namespace platform
