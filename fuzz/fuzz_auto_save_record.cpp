// The auto-save record text, as read when the program starts.

#include "fuzz_support.h"

#include "model/auto_save_record.h"

using namespace tavrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

// The input is read as UTF-8 text. A refused record must carry a message. An accepted one goes
// through the prompt, offer and restore paths with a zero TimePoint.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Result<AutoSaveRecord> record =
        parseAutoSaveRecord(QString::fromUtf8(fuzz::inputBytes(data, size)));
    if (!record) {
        fuzz::require(!record.error().isEmpty(), "a refused record says why");
        return 0;
    }
    (void)recoverAutoSavePrompt(record->timestamp);
    (void)isAutoSaveOffered(record->timestamp, TimePoint{});
    const AutoSaveRestore restore = restoreFromRecord(*record, TimePoint{}, 3);
    // Restoring must give one sequence per sequence in the record.
    fuzz::require(restore.sequences.size() == record->sequences.size(),
                  "every sequence is restored");
    // A record read once is written and read again.
    const Result<AutoSaveRecord> again = parseAutoSaveRecord(autoSaveRecordToJson(*record));
    // Round trip: the record written to JSON must parse again with the same sequence count.
    fuzz::require(bool(again), "a written record reads back");
    fuzz::require(again->sequences.size() == record->sequences.size(),
                  "a written record keeps its sequences");
    return 0;
}
