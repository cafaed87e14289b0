// SPDX-License-Identifier: MIT
#include "engine/audio/synth/JsonReader.h"

#include <sstream>

#include "engine/core/Json.h"

namespace engine::synth {
namespace {
// Turns parsed JSON into checked values, collecting every complaint instead of stopping at the
// first. The readers share one pattern: a missing key quietly keeps the caller's default, while a
// wrong type or an out-of-range value records an error and keeps the default too. Reading can
// therefore go on after a mistake, and the caller must look at Errors at the end to learn whether
// the result can be used.
std::string Describe(float min, float max) {
    std::ostringstream text;
    text << "a number from " << min << " to " << max;
    return text.str();
}
}  // namespace

std::string JsonReader::Child(const std::string& pointer, const std::string& key) {
    return pointer + "/" + PointerToken(key);
}

void JsonReader::Error(const std::string& pointer, const std::string& expected, const nlohmann::json& found) {
    Error(pointer, "expected " + expected + ", found " + QuoteJson(found, 60));
}

void JsonReader::Error(const std::string& pointer, const std::string& message) {
    // An empty pointer stands for the document's root and is shown as a slash.
    _errors.push_back(_file + ":" + (pointer.empty() ? std::string("/") : QuotePointer(pointer)) + ": " +
                      message);
}

// Returns false only when the value is not an object. Unknown keys are reported one by one, yet
// the result stays true so the known keys can still be read.
bool JsonReader::Object(const nlohmann::json& j, const std::string& pointer, std::initializer_list<const char*> keys) {
    if (!j.is_object()) {
        Error(pointer, "an object", j);
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (known) continue;
        std::string list;
        for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
        Error(Child(pointer, key), "no key " + QuoteJson(key) + " here; expected one of " + list);
    }
    return true;
}

float JsonReader::Number(const nlohmann::json& object, const std::string& pointer, const char* key, float fallback,
                         float min, float max) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    const std::string at = Child(pointer, key);
    if (!it->is_number()) {
        Error(at, Describe(min, max), *it);
        return fallback;
    }
    const float value = it->get<float>();
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(value >= min && value <= max)) {
        Error(at, Describe(min, max), *it);
        return fallback;
    }
    return value;
}

int JsonReader::Int(const nlohmann::json& object, const std::string& pointer, const char* key, int fallback, int min,
                    int max) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    // The range is tested in 64 bits before narrowing to int. Otherwise 4294967297 could wrap to 1
    // and pass.
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
        Error(Child(pointer, key), "a whole number from " + std::to_string(min) + " to " + std::to_string(max), *it);
        return fallback;
    }
    return it->get<int>();
}

// Accepts a plain number as a constant curve, or a non-empty list of points. The JSON carries no
// interpolation kind, so the exponential flag is taken from the fallback in both forms.
Curve JsonReader::ReadCurve(const nlohmann::json& object, const std::string& pointer, const char* key, Curve fallback,
                            float min, float max) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    const std::string at = Child(pointer, key);
    const std::string expected = Describe(min, max) + " or a list of [seconds, value] points";
    if (it->is_number()) {
        const float value = it->get<float>();
        if (value >= min && value <= max) return Curve::Constant(value, fallback.exponential);
        Error(at, expected, *it);
        return fallback;
    }
    if (!it->is_array() || it->empty()) {
        Error(at, expected, *it);
        return fallback;
    }
    Curve curve;
    curve.exponential = fallback.exponential;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& point = (*it)[i];
        // Settles the point's shape first, so the conversions below touch only numbers.
        const bool shaped = point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number();
        const float t = shaped ? point[0].get<float>() : 0.0f;
        const float v = shaped ? point[1].get<float>() : 0.0f;
        if (!shaped || !(t >= 0.0f && t <= kMaxSeconds) || !(v >= min && v <= max)) {
            // The substr drops the leading "a " from the description, so the message reads "value
            // number from ...".
            Error(Child(at, i),
                  "[seconds, value] with seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
                      " and value " + Describe(min, max).substr(2),
                  point);
            // One bad point rejects the whole curve; the points read so far are dropped.
            return fallback;
        }
        // Equal times are allowed and make a step, but going back is refused because Curve::At
        // searches the points in order.
        if (!curve.points.empty() && t < curve.points.back().first) {
            Error(Child(at, i), "a time no earlier than the point before", point);
            return fallback;
        }
        curve.points.emplace_back(t, v);
    }
    return curve;
}

void JsonReader::Range(const nlohmann::json& object, const std::string& pointer, const char* key, float& low,
                       float& high, float min, float max) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    // Low is tested against min and high against max; with low <= high, that puts both inside the
    // range. On failure neither output is touched.
    const bool ok = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
                    (*it)[0].get<float>() >= min && (*it)[1].get<float>() <= max &&
                    (*it)[0].get<float>() <= (*it)[1].get<float>();
    if (!ok) {
        Error(Child(pointer, key), "[low, high] with " + Describe(min, max).substr(2) + " and low <= high", *it);
        return;
    }
    low = (*it)[0].get<float>();
    high = (*it)[1].get<float>();
}

// Joins the messages in the order they were found, one per line, with no trailing newline; the
// result is empty when nothing was reported.
std::string JsonReader::Errors() const {
    std::string all;
    for (const auto& e : _errors) all += (all.empty() ? "" : "\n") + e;
    return all;
}

}  // namespace engine::synth
