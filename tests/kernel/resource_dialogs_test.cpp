// Dialog templates of the program, as the dialog manager receives them.

#include "kernel/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::resources::DialogItem;
using platform::resources::DialogTemplate;
using platform::resources::FindDialogTemplate;

// Looks up dialog templates 200, 500 and 300 by resource number and compares the parsed result
// with literal values: style, position, size, caption and items. A null result ends each of these
// tests at an ASSERT before the pointer is used. ExpectItems checks the song chooser completely,
// while the other two tests assert the item count and then pick items by index, so the order of
// items in a template is part of what is checked. Texts are compared as raw CP932 bytes. The last
// test covers the forms in which a template can be asked for.
constexpr HINSTANCE kModule = 1;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// SS_LEFT is 0, so it adds no bit and only states the alignment.
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
// LBS_SORT is left out, and since styles are compared whole, a sorted list in the song chooser
// would fail.
constexpr DWORD kList = kChild | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// The cases fill this by position, so the order of the fields matters. There is no field for the
// extended style or the text resource number, because ExpectItems wants both unset for every item.
struct Expected {
    int id;
    const char* className;
    int x, y, cx, cy;
    DWORD style;
    std::string text;
};

// Items are paired by index, not by id, since several labels share the id -1. The fatal size check
// keeps the loop inside t.items, but it leaves only this function, so a calling test would go on.
void ExpectItems(const DialogTemplate& t, const std::vector<Expected>& expected) {
    ASSERT_EQ(t.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const DialogItem& item = t.items[i];
        const Expected& e = expected[i];
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.className, e.className);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
        EXPECT_EQ(item.style, e.style) << std::hex << item.style;
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.text, e.text);
        // An item holds either a text or the number of a resource; the icon of dialog 300 is the
        // case where the number is set.
        EXPECT_FALSE(item.textResourceId);
    }
}

TEST(DialogTemplate, SongChooserHasItsTenControlsInOrder) {
    const DialogTemplate* t = FindDialogTemplate(kModule, MAKEINTRESOURCE(200));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, kDialogStyle);
    EXPECT_EQ(t->x, 20);
    EXPECT_EQ(t->y, 20);
    EXPECT_EQ(t->cx, 310);
    EXPECT_EQ(t->cy, 135);
    EXPECT_EQ(t->caption, "");
    EXPECT_EQ(t->menu, "");
    EXPECT_EQ(t->className, "");
    // Lists 202 and 205 share the origin 10, 38, but 202 is only 1 unit wide. The literal of the
    // directory label is split before its D, because D is a hex digit and would otherwise be read
    // as part of the \x1e escape.
    ExpectItems(
        *t, {
                // ファイル名(N ﾅ)
                {-1, "static", 10, 10, 65, 12, kLabel,
                 "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc(\x1eN\x1f\xc5)"},
                {201, "edit", 74, 10, 80, 12,
                 kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ""},
                {203, "static", 170, 25, 80, 12, kLabel, "\x83\x70\x83\x58"}, // パス
                                                                              // ソングネーム(S ｿ)
                {-1, "static", 10, 25, 70, 12, kLabel,
                 "\x83\x5c\x83\x93\x83\x4f\x83\x6c\x81\x5b\x83\x80(\x1eS\x1f\xbf)"},
                {202, "listbox", 10, 38, 1, 85, kList, ""},
                {205, "listbox", 10, 38, 150, 85, kList, ""},
                // ディレクトリ(D ﾃ)
                {-1, "static", 170, 40, 60, 12, kLabel,
                 "\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a(\x1e"
                 "D\x1f\xc3)"},
                {204, "listbox", 170, 53, 60, 70, kList, ""},
                {1, "button", 250, 10, 40, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP,
                 "\x97\xb9\x89\xf0"}, // 了解
                {2, "button", 250, 30, 40, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP,
                 "\x8e\xe6\x8f\xc1"}, // 取消
            });
}

TEST(DialogTemplate, SaveAsOffersThreePlainRadioButtonsInOneGroup) {
    const DialogTemplate* t = FindDialogTemplate(kModule, MAKEINTRESOURCE(500));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, kDialogStyle);
    EXPECT_EQ(t->caption, "\x90\x56\x8b\x4b\x95\xdb\x8a\xc7"); // 新規保管
    // Fatal, because the indexes below reach up to 10.
    ASSERT_EQ(t->items.size(), 11u);
    const DialogItem& group = t->items[7];
    EXPECT_EQ(group.className, "button");
    // The kind of button sits in the low four bits, so the mask drops WS_ flags such as WS_VISIBLE
    // before the comparison.
    EXPECT_EQ(group.style & 0x0F, static_cast<DWORD>(BS_GROUPBOX));
    EXPECT_EQ(group.cx, 150);
    // Only the first button carries WS_GROUP. A group runs from one such control to the next, so
    // this makes the three one set for the arrow keys.
    struct Radio {
        int id, x;
        const char* text;
        bool startsGroup;
    };
    const Radio radios[] = {
        {900, 20, "SNG", true}, {901, 60, "MFF", false}, {902, 100, "RCP", false}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(radios[i].text);
        const DialogItem& item = t->items[8 + i];
        EXPECT_EQ(item.id, radios[i].id);
        EXPECT_EQ(item.className, "button");
        // BS_RADIOBUTTON is 4 and BS_AUTORADIOBUTTON is 9, so the masked value tells them apart.
        // With the plain kind the dialog procedure has to move the check mark itself.
        EXPECT_EQ(item.style & 0x0F, static_cast<DWORD>(BS_RADIOBUTTON)); // not automatic
        EXPECT_EQ((item.style & WS_GROUP) != 0, radios[i].startsGroup);
        EXPECT_EQ(item.x, radios[i].x);
        EXPECT_EQ(item.y, 115);
        EXPECT_EQ(item.cx, 35);
        EXPECT_EQ(item.cy, 12);
        EXPECT_EQ(item.text, radios[i].text);
    }
    // The name edit scrolls; the directory list sorts.
    EXPECT_EQ(t->items[1].id, 502);
    EXPECT_TRUE(t->items[1].style & ES_AUTOHSCROLL);
    EXPECT_EQ(t->items[3].id, 204);
    // Both bits must be set; testing the masked value for non-zero would pass with just one of
    // them.
    EXPECT_EQ(t->items[3].style & (LBS_NOTIFY | LBS_SORT),
              static_cast<DWORD>(LBS_NOTIFY | LBS_SORT));
    // 新しいファイル名(A ﾅ):
    EXPECT_EQ(t->items[0].text.substr(t->items[0].text.size() - 7), "(\x1e"
                                                                    "A\x1f\xc5):");
}

TEST(DialogTemplate, AboutBoxShowsIconOneAndCentredTexts) {
    const DialogTemplate* t = FindDialogTemplate(kModule, MAKEINTRESOURCE(300));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 25);
    EXPECT_EQ(t->y, 23);
    EXPECT_EQ(t->cx, 200);
    EXPECT_EQ(t->cy, 88);
    EXPECT_EQ(t->caption, "Dorvu\x82\xc9\x82\xc2\x82\xa2\x82\xc4"); // Dorvuについて
    ASSERT_EQ(t->items.size(), 6u);
    // Tops of the first four text lines. Item 4 is covered by the count only, and item 5 is the
    // icon.
    const int ys[] = {5, 15, 25, 43};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t->items[i].style & 0x0F, static_cast<DWORD>(SS_CENTER));
        EXPECT_EQ(t->items[i].y, ys[i]);
        // across the whole box, so that each line is centred in it
        EXPECT_EQ(t->items[i].x, 0);
        EXPECT_EQ(t->items[i].cx, 200);
    }
    EXPECT_EQ(t->items[0].text, "for MS-WINDOWS 3.0");
    EXPECT_EQ(t->items[2].text, "Copyright (C) 2026 Dorvu contributors");
    const DialogItem& icon = t->items[5];
    EXPECT_EQ(icon.className, "static");
    EXPECT_EQ(icon.style & 0x0F, static_cast<DWORD>(SS_ICON));
    // The icon is named by number, so it arrives here and not in the item's text.
    EXPECT_EQ(icon.textResourceId, std::optional<WORD>(1));
    EXPECT_EQ(icon.x, 8); // on whole cells of a terminal, clear of every line
    EXPECT_EQ(icon.y, 8);
}

TEST(DialogTemplate, FoundByNumberNameOnlyInTheModule) {
    const DialogTemplate* byId = FindDialogTemplate(kModule, MAKEINTRESOURCE(200));
    // "#200" is the string form of the number 200. Comparing pointers shows that both forms reach
    // the same stored template, not two equal copies.
    EXPECT_EQ(FindDialogTemplate(kModule, "#200"), byId);
    EXPECT_EQ(FindDialogTemplate(7, MAKEINTRESOURCE(200)), byId); // any instance is the module
    EXPECT_EQ(FindDialogTemplate(0, MAKEINTRESOURCE(200)), nullptr);
    EXPECT_EQ(FindDialogTemplate(kModule, MAKEINTRESOURCE(201)), nullptr);
    EXPECT_EQ(FindDialogTemplate(kModule, "ABOUT"), nullptr);
    // 99999 does not fit in a 16-bit id; cut to a WORD it would become 34463.
    EXPECT_EQ(FindDialogTemplate(kModule, "#99999"), nullptr);
    EXPECT_EQ(FindDialogTemplate(kModule, "#2x"), nullptr);
}

} // namespace
