// SPDX-License-Identifier: MIT
#include "engine/scene/FieldListing.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Turns one registry entry into aligned plain text. ListFields creates a throwaway component in a
// scratch scene, builds one row of strings per field with the default taken from the field's own
// save function, and prints the rows only once the column widths are known. KindText and RangeText
// render the cells that depend on the field's description alone.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string KindText(const Field& field) {
    std::string kind = FieldKindName(field.kind);
    if (field.kind == FieldKind::List && field.elementKind)
        kind += std::string(" of ") + FieldKindName(*field.elementKind);
    if (field.kind == FieldKind::Enum) {
        kind += " (";
        for (std::size_t i = 0; i < field.enumNames.size(); ++i) kind += (i ? "|" : "") + field.enumNames[i];
        kind += ")";
    }
    return kind;
}

// The tests ask whether a limit is present, not what it is, so a minimum of 0 still counts: 0 and
// 1 give "0..1", a lone minimum of 0 gives ">= 0".
std::string RangeText(const Field& field) {
    if (field.min && field.max) return Number(*field.min) + ".." + Number(*field.max);
    if (field.min) return ">= " + Number(*field.min);
    if (field.max) return "<= " + Number(*field.max);
    return "";
}

}  // namespace

std::string ListFields(const ComponentRegistry::Entry& entry) {
    std::string out = entry.name + "\n";
    // Past this check entry.fields is not null, which the rest of the function relies on. A table
    // with operations but no fields goes on and prints just the operations line.
    if (!entry.fields || (entry.fields->Fields().empty() && entry.fields->Operations().empty())) {
        return out + "  (no fields)\n";
    }
    // A component made only to read its defaults, on a node of a scene of its own that never finishes
    // loading: no hook of it runs.
    Scene scratch;
    scratch.BeginLoad();
    Component* fresh = nullptr;
    if (entry.create)
        fresh = &scratch.CreateNode("Defaults").AddComponent(entry.create(), entry.name.c_str());

    struct Row {
        std::string key, what, kind, unit, range, value;
    };
    std::vector<Row> rows;
    for (const Field& field : entry.fields->Fields()) {
        std::string value = "-";
        if (fresh && field.save) value = field.save(*fresh).dump();
        // A State field has a load function too, so config has to be tested as well.
        rows.push_back({field.name, field.config && field.load ? "config" : "state", KindText(field),
                        field.unit, RangeText(field), value});
    }
    Row widths{"key", "what", "kind", "unit", "range", "default"};
    std::size_t w[5] = {widths.key.size(), widths.what.size(), widths.kind.size(), widths.unit.size(),
                        widths.range.size()};
    for (const Row& row : rows) {
        w[0] = std::max(w[0], row.key.size());
        w[1] = std::max(w[1], row.what.size());
        w[2] = std::max(w[2], row.kind.size());
        w[3] = std::max(w[3], row.unit.size());
        w[4] = std::max(w[4], row.range.size());
    }
    const auto line = [&](const Row& row) {
        std::string text = "  ";
        const std::string* cells[5] = {&row.key, &row.what, &row.kind, &row.unit, &row.range};
        // Pads each cell to its column's width plus two spaces: "key" under a width of 8 gets 8 -
        // 3 + 2 = 7. The subtraction cannot wrap, because w starts from the headings and grows to
        // the longest cell. The value comes last and needs no padding.
        for (int i = 0; i < 5; ++i) text += *cells[i] + std::string(w[i] - cells[i]->size() + 2, ' ');
        return text + row.value + "\n";
    };
    if (!rows.empty()) out += line(widths);
    for (const Row& row : rows) out += line(row);
    if (!entry.fields->Operations().empty()) {
        out += "  operations:";
        for (const auto& [name, call] : entry.fields->Operations()) out += " " + name;
        out += "\n";
    }
    return out;
}

}  // namespace engine
