// SPDX-License-Identifier: GPL-3.0-or-later
// The TrayRecord as the shell sees it: one 488-byte block, its fields in order.
#include <array>
#include <cstring>

#include "app/app_state.h"
#include "platform/tray/notify_icon.h"
#include "tray/tray.h"

namespace {

void PutU32(std::uint8_t*& p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t TakeU32(const std::uint8_t*& p) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(*p++) << (8 * i);
    return value;
}

// A buffer is copied whole, so the block carries exactly what the record holds.
void PutText(std::uint8_t*& p, const char* buffer, std::size_t size) {
    if (buffer) {
        std::memcpy(p, buffer, size);
    } else {
        std::memset(p, 0, size);
    }
    p += size;
}

void TakeText(const std::uint8_t*& p, char* buffer, std::size_t size) {
    if (buffer) {
        std::memcpy(buffer, p, size);
        buffer[size - 1] = '\0';
    }
    p += size;
}

// Bytes of the GBK character starting at `text[i]`.
std::size_t GbkCharacterLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    return lead >= 0x81 && lead <= 0xFE && i + 1 < text.size() ? 2 : 1;
}

}  // namespace

void CopyTrayText(char* buffer, std::size_t size, std::string_view utf8) {
    if (!buffer || size == 0) return;
    const std::string gbk = platform::ansiFromUtf8(utf8);
    std::size_t length = 0;
    while (length < gbk.size()) {
        const std::size_t next = length + GbkCharacterLength(gbk, length);
        if (next > size - 1) break;
        length = next;
    }
    std::memcpy(buffer, gbk.data(), length);
    std::memset(buffer + length, 0, size - length);
}

void MarshalTrayRecord(const TrayRecord& record, std::uint8_t* block) {
    std::uint8_t* p = block;
    PutU32(p, record.size);
    PutU32(p, record.window);
    PutU32(p, record.iconId);
    PutU32(p, record.flags);
    PutU32(p, record.callbackMessage);
    PutU32(p, record.icon);
    PutText(p, record.tip, kTrayTipBytes);
    PutU32(p, record.state);
    PutU32(p, record.stateMask);
    PutText(p, record.balloonText, kTrayBalloonTextBytes);
    PutU32(p, record.balloonTimeout);
    PutText(p, record.balloonTitle, kTrayBalloonTitleBytes);
    PutU32(p, record.balloonIconFlags);
}

void UnmarshalTrayRecord(const std::uint8_t* block, TrayRecord& record) {
    const std::uint8_t* p = block;
    record.size = TakeU32(p);
    record.window = TakeU32(p);
    record.iconId = TakeU32(p);
    record.flags = TakeU32(p);
    record.callbackMessage = TakeU32(p);
    record.icon = TakeU32(p);
    TakeText(p, record.tip, kTrayTipBytes);
    record.state = TakeU32(p);
    record.stateMask = TakeU32(p);
    TakeText(p, record.balloonText, kTrayBalloonTextBytes);
    record.balloonTimeout = TakeU32(p);
    TakeText(p, record.balloonTitle, kTrayBalloonTitleBytes);
    record.balloonIconFlags = TakeU32(p);
}

bool TrayCallShell(std::uint32_t command) {
    std::array<std::uint8_t, TrayRecordSize> block{};
    MarshalTrayRecord(*App.trayRecord, block.data());
    const bool result = TrayShellCall(command, block.data());
    UnmarshalTrayRecord(block.data(), *App.trayRecord);
    return result;
}
