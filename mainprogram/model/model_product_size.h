// A product's size parameter split into the named parts that the product
// models expect: a diameter, a width by height, or a width with its side.
#pragma once

#include <stdint.h>

#include <string>

class CProductSize {
public:
    enum { MAX_PARTS = 3, NAME_SIZE = 3, TEXT_SIZE = 11 };

    // Splits the value of the product's parameter into parts from scratch.
    CProductSize& parse(const char* productid, const char* name, const char* value);
    int count() const { return count_; }
    // Part index's name and value text; a unit mark of '1' marks an inch
    // item, whose values are given in millimetres. 1, or 0 (nothing
    // copied) past the parts.
    int get_part(int index, char unitmark, std::string* name, std::string* value) const;

private:
    struct Part {
        char name[NAME_SIZE];
        char text[TEXT_SIZE];
        double number;
        bool isText;
    };
    void add_text(const char* name, const char* text);
    void add_number(const char* name, double number);

    Part parts_[MAX_PARTS] = {};
    int16_t count_ = 0;
};
