#pragma once
// Short string: a length byte and at most 255 bytes of Mac OS Roman text.
// Building one beyond its capacity keeps the leading bytes.

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

class Str255 {
public:
    static constexpr std::size_t kCapacity = 255;

    Str255() { bytes_.fill(0); }
    Str255(std::string_view text) : Str255() { assign(text); }
    Str255(const char* text) : Str255(std::string_view(text)) {}

    void assign(std::string_view text);
    void append(std::string_view text);
    Str255& operator+=(std::string_view text)
    {
        append(text);
        return *this;
    }
    Str255& operator+=(const char* text)
    {
        append(text);
        return *this;
    }
    Str255& operator+=(const Str255& other)
    {
        append(other.view());
        return *this;
    }
    friend Str255 operator+(Str255 a, std::string_view b)
    {
        a.append(b);
        return a;
    }
    friend Str255 operator+(Str255 a, const char* b)
    {
        a.append(b);
        return a;
    }
    friend Str255 operator+(Str255 a, const Str255& b)
    {
        a.append(b.view());
        return a;
    }

    std::size_t length() const { return bytes_[0]; }
    bool empty() const { return bytes_[0] == 0; }
    void setLength(std::size_t n) { bytes_[0] = static_cast<std::uint8_t>(n > kCapacity ? kCapacity : n); }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data() + 1), length()}; }
    std::string str() const { return std::string(view()); }

    // Byte i, counted from 1 as in the original layout (0 is the length byte).
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    // Mac OS Roman to Unicode and back; fromQString gives an empty string when
    // the text does not fit in 255 bytes of Mac OS Roman.
    QString toQString() const;
    static Str255 fromQString(const QString& text);

    friend bool operator==(const Str255& a, const Str255& b) { return a.view() == b.view(); }

private:
    std::array<std::uint8_t, kCapacity + 1> bytes_;
};
