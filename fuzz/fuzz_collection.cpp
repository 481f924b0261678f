// The keyed collection against a plain model: adds before and after positions and
// keys, removals, reads, and loops whose bodies change the collection (the entry
// the loop stands on included, nested loops, dropping the collection). Each step
// is checked against the model; an error the model predicts is a normal outcome.
#include "fuzz/fuzz_support.h"
#include "tests/model/collection_exercise.h"

using namespace ra_riz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  test::CollectionExercise exercise([&](int n) { return data.ConsumeIntegralInRange(0, n - 1); },
                                    [](bool ok, const char* what) { fuzz::check(ok, what); });
  while (data.remaining_bytes() > 0) exercise.step();
  return 0;
}
