// The flat functions of data slots: set-up and release, record conversion, items released, structural
// origins and subdivisions.

#include "classes/flat_entries.h"
#include "qvx/geo/classes/flat_functions.h"

namespace {

// The conversion entry counts in ints while the flat function counts in bytes.
constexpr int bytes_per_word = 4;

}  // namespace

void qvx_geo_initialize(int slot, int axis_convention[4], int option1, int option2) {
    QDB_GEOG_INITIALIZE(&slot, axis_convention, &option1, &option2);
}

void qvx_geo_finalize(int slot) {
    QDB_GEOG_FINALIZE(&slot);
}

// Goes through the two-argument form, so both reach the entry with a real option, here 0.
void qvx_geo_data_init(int slot) {
    qvx_geo_data_init(slot, 0);
}

void qvx_geo_data_init(int slot, int option) {
    QDB_GEOG_DATA_INIT(&slot, &option);
}

void qvx_geo_data_free(int slot) {
    QDB_GEOG_DATA_FREE(&slot);
}

// Both sizes are cut down to whole words: a capacity of 10 bytes becomes 2 words, so the last 2
// bytes stay unused.
void qvx_geo_data_convert(int list_kind, void* record, int capacity_bytes, int& length_bytes) {
    const int capacity = capacity_bytes / bytes_per_word;
    // Holds the incoming length and then receives the new one. If the entry sets 3, the caller
    // gets 12 bytes; the result is a multiple of 4.
    int length = length_bytes / bytes_per_word;
    QDB_GEO_DATA_CONVERT(&list_kind, static_cast<int*>(record), &capacity, &length);
    length_bytes = length * bytes_per_word;
}

// Null for list and number means that neither was given, which differs from passing a 0. The line,
// area and volume releases below follow the same pattern.
void qvx_geo_free_gpt(int slot) {
    QDB_GEOG_FREE_GPT(&slot, nullptr, nullptr);
}

void qvx_geo_free_gpt(int slot, int list) {
    QDB_GEOG_FREE_GPT(&slot, &list, nullptr);
}

void qvx_geo_free_gpt(int slot, int list, int number) {
    QDB_GEOG_FREE_GPT(&slot, &list, &number);
}

void qvx_geo_free_gln(int slot) {
    QDB_GEOG_FREE_GLN(&slot, nullptr, nullptr);
}

void qvx_geo_free_gln(int slot, int list) {
    QDB_GEOG_FREE_GLN(&slot, &list, nullptr);
}

void qvx_geo_free_gln(int slot, int list, int number) {
    QDB_GEOG_FREE_GLN(&slot, &list, &number);
}

void qvx_geo_free_gar(int slot) {
    QDB_GEOG_FREE_GAR(&slot, nullptr, nullptr);
}

void qvx_geo_free_gar(int slot, int list) {
    QDB_GEOG_FREE_GAR(&slot, &list, nullptr);
}

void qvx_geo_free_gar(int slot, int list, int number) {
    QDB_GEOG_FREE_GAR(&slot, &list, &number);
}

void qvx_geo_free_gvo(int slot) {
    QDB_GEOG_FREE_GVO(&slot, nullptr, nullptr);
}

void qvx_geo_free_gvo(int slot, int list) {
    QDB_GEOG_FREE_GVO(&slot, &list, nullptr);
}

void qvx_geo_free_gvo(int slot, int list, int number) {
    QDB_GEOG_FREE_GVO(&slot, &list, &number);
}

// No capacity is passed, so the caller must provide enough room in origins beforehand.
void qvx_geo_sln_origins(int slot, int number, int origins[], int& count) {
    QDB_GEOG_SLN_ORIGINS(&slot, &number, origins, &count);
}

void qvx_geo_sar_origins(int slot, int number, int origins[], int& count) {
    QDB_GEOG_SAR_ORIGINS(&slot, &number, origins, &count);
}

// The arrays a, b and c arrive at the entry as lines, points and senses, and share the one count.
void qvx_geo_sln_subdiv(int slot, int number, int& count, int a[], int b[], int c[]) {
    QDB_GEOG_SLN_SUBDIV(&slot, &number, &count, a, b, c);
}
