"""Writes the seeds of the text readers: stored presets, auto-save records, preference files
and tavrel-cli argument vectors. Usage: text_seeds.py OUT_DIR"""
import json
import sys
from pathlib import Path

PRESET = ('{"id":"1765000000000","name":"64x64 Standard","frameWidth":64.0,'
          '"frameHeight":32.5,"sheetOffsetX":-3.0,"sheetOffsetY":0.0,'
          '"horizontalSpacing":0.0,"verticalSpacing":0.0,"columns":8,"rows":2,'
          '"createdAt":"2026-12-16T06:45:12.123","lastUsed":"2026-12-16T07:00:00.000250"}')
PRESET_2 = PRESET.replace("1765000000000", "1765000000001").replace("64x64 Standard", "Ünï 🙂")
RECORD = ('{"frameWidth":32.0,"frameHeight":64.0,"sheetOffsetX":0.0,"sheetOffsetY":0.0,'
          '"horizontalSpacing":0.0,"verticalSpacing":0.0,"columns":6,"rows":2,'
          '"imageScale":1.5,"fps":12.0,"sequences":[{"name":"walk","frames":[0,1,2],"id":"100"},'
          '{"name":"jump","frames":[3],"description":"air","id":"200"}],"sequenceTimings":{"100":'
          '[{"frameIndex":0,"durationMs":50.0,"easingType":"easeIn"}]},'
          '"timestamp":"2026-12-16T06:45:12.123456"}')
RECORD_PLAIN = ('{"frameWidth":16.0,"frameHeight":16.0,"sheetOffsetX":0.0,"sheetOffsetY":0.0,'
                '"horizontalSpacing":1.0,"verticalSpacing":1.0,"columns":4,"rows":4,'
                '"imageScale":1.0,"fps":10.0,"sequences":[],"sequenceTimings":null,'
                '"timestamp":"2026-01-01T00:00:00.000000"}')
DEEP = "[" * 1000 + "]" * 1000

out = Path(sys.argv[1])


def seeds(target, items):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in items.items():
        (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


seeds("fuzz_preset_list", {
    "one": PRESET,
    "two": PRESET + "\0" + PRESET_2,
    "unreadable_kept": PRESET + "\0{\"id\":1}\0not json",
    "deep": DEEP,
})
seeds("fuzz_auto_save_record", {
    "full": RECORD,
    "plain": RECORD_PLAIN,
    "deep": '{"sequences":' + DEEP + "}",
})
prefs = {
    "save_as_gif": True, "save_as_code": False, "save_as_picture": True,
    "grid_columns": 4, "grid_rows": 3, "theme_mode": "dark", "primary_color": 4288423856,
    "export_language": "Dart", "gif_export_format": "gif", "gif_looped": True,
    "gif_correct_pixel_scaling": False, "gif_no_blur": True, "auto_detect_grid": True,
    "auto_save_enabled": True, "saved_presets": [PRESET, PRESET_2], "auto_save_data": RECORD,
    "recent_files": ["/home/a/walk.png", "relative.gif", ""],
}
seeds("fuzz_preference_file", {
    "full.json": json.dumps(prefs, indent=2, ensure_ascii=False),
    "wrong_types.json": json.dumps({"grid_columns": "4", "theme_mode": 2, "saved_presets": PRESET,
                                    "auto_save_data": {"a": [1, 2.5, None]}}),
    "mixed_list.json": json.dumps({"saved_presets": [PRESET, 7, {"id": "x"}, None, [PRESET]]}),
    "broken_tail.json": json.dumps(prefs)[:700],
    "deep.json": '{"theme_mode":' + DEEP + "}",
    "empty.json": "",
})
seeds("fuzz_cli_args", {
    "help": "gif\0--help",
    "detect": "detect\0s.png\0--scale\0002",
    "text": "text\0s.png\0--columns\0004\0--rows=4\0--sequence\0walk=0,1,2\0--active\0walk",
    "gif": "gif\0s.png\0--frame-width\0008\0--frame-height\0008\0--fps\0"
           "12\0--frames\0000,3\0-o\0out.gif",
    "spritesheet": "spritesheet\0s.png\0--columns\0002\0--rows\0002\0--name\0hero\0-o\0strip.png",
    "frames": "frames\0s.png\0--offset-x\0001\0--spacing-y\0001\0-o\0frames",
    "batch": "batch\0--scale\00050\0--width\0003\0-o\0out.zip\0p.bmp\0s.png",
})
