// Writes settings in a loop until it is killed; used by the store's crash test. Each
// round writes a counter (continuing from the stored one) and a large text made of one
// number repeated.
#include "common/settings_store.h"
#include "common/vx_tools.h"

#include <string>

int main() {
    using namespace glyphmill;
    SettingsStore store = SettingsStore::currentUser();
    long counter = 0;
    if (auto v = store.readValue(kAppRegKey, "Counter"))
        counter = std::stol(v->text);
    for (;;) {
        ++counter;
        std::string unit = std::to_string(counter) + ";";
        std::string blob;
        while (blob.size() < 300000)
            blob += unit;
        store.writeValue(kAppRegKey, "Blob", StoredValue::fromText(blob));
        store.writeValue(kAppRegKey, "Counter", StoredValue::fromText(std::to_string(counter)));
    }
}
