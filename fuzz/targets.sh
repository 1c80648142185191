#!/usr/bin/env bash
# Prints the fuzz targets' names, one a line.
echo fuzz_sheet_load fuzz_batch_picture fuzz_preset_list fuzz_auto_save_record \
  fuzz_preference_file fuzz_cli_args | tr ' ' '\n'
