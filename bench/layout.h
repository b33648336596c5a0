/* The warning screen as the baseline draws it and the watcher expects to see it: each label's box
 * (left, top, width, height as laid out at 96 pixels per inch), colour, font and text. */
#ifndef KIKEN_BENCH_LAYOUT_H
#define KIKEN_BENCH_LAYOUT_H

#define LIME 0x00FF00u
#define RED 0xFF0000u
#define FUCHSIA 0xFF00FFu

struct bench_label {
    const char* name;
    int left, top, width, height;
    unsigned rgb;
    const char* family;
    int pixel_size;
    const char* text;
};

enum { COUNTER = 4 }; /* the label that shows the seconds left */

static const struct bench_label bench_labels[] = {
    {"Label4", 424, 112, 192, 24, LIME, "ＭＳ Ｐゴシック", 24, "がはははは！！！"},
    {"Label3", 464, 392, 96, 24, RED, "ＭＳ Ｐゴシック", 24, "危険！！"},
    {"Label2", 192, 456, 684, 24, LIME, "ＭＳ Ｐゴシック", 24, "大至急終了しないと、ハードディスクが逝っちゃうかもしれませんよ！"},
    {"Label1", 352, 608, 340, 24, FUCHSIA, "ＭＳ Ｐゴシック", 24, "注意！　強制終了は出来ません。"},
    {"Label5", 558, 652, 24, 24, RED, "$ＪＳゴシック", 24, "30"},
    {"Label6", 387, 656, 127, 19, RED, "ＪＳＰゴシック", 19, "崩壊まで　あと"},
    {"Label7", 620, 655, 19, 19, RED, "ＪＳＰゴシック", 19, "秒"},
};
enum { LABEL_COUNT = sizeof bench_labels / sizeof bench_labels[0] };

enum { SKULL_LEFT = 496, SKULL_TOP = 232 };
#define SKULL_TRANSPARENT 0xFFFFFFu

#define NOTICE_TEXT "残念！時間切れ！ハードディスクを完全に破壊しました。"
#define COUNTDOWN_SECONDS 30

#endif
