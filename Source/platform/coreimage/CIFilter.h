#pragma once
// Built-in filters created by name. A filter holds keyed inputs (numbers,
// vectors, colours, images); its output image is computed when drawn. Unknown
// names give no filter, and a filter without its input image gives no output.

#include "platform/coreimage/CIImage.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>

using CIValue = std::variant<std::monostate, double, CIVector, CIColor, CIImageRef>;
using CIValueMap = std::map<QString, CIValue>;

// Whether every number the value holds is finite (an image or nothing holds none).
bool CIValueIsFinite(const CIValue& value);

// What the registry knows of one filter: its defaults and how it makes its output.
struct CIFilterDefinition {
    CIValueMap defaults;
    // Nil when the inputs do not allow an output.
    std::function<CIImageRef(const class CIFilterInputs&)> output;
};

// Typed reads of a filter's inputs; a missing or mistyped input reads as zero or nil.
class CIFilterInputs {
public:
    explicit CIFilterInputs(const CIValueMap& values) : values_(values) {}
    double number(const QString& key) const;
    CIVector vector(const QString& key) const;
    CIColor color(const QString& key) const;
    CIImageRef image(const QString& key) const;

private:
    const CIValueMap& values_;
};

class CIFilter {
public:
    static std::unique_ptr<CIFilter> filterWithName(const QString& name);

    QString name() const { return name_; }
    void setDefaults() { values_ = definition_->defaults; }
    void setValue(CIValue value, const QString& key) { values_[key] = std::move(value); }
    CIValue valueForKey(const QString& key) const;
    // "outputImage": nil without an "inputImage", with an input that is not a
    // finite number, or when the filter cannot run.
    CIImageRef outputImage() const;

private:
    CIFilter(QString name, const CIFilterDefinition* definition) : name_(std::move(name)), definition_(definition) {}
    QString name_;
    const CIFilterDefinition* definition_;
    CIValueMap values_;
};
