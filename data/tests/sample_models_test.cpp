// The product models of the sample set (bin/data/<name>.qmd) as the model
// engine reads them: for every value each catalogue parameter of the
// product can take (each item of a list; the ends and the middle of a
// range) the model takes the value, evaluates without error and builds a
// picture without a NaN; its connection points stand where the product's
// code puts them, with the sizes its code gives; its bounding box is the one
// the code's dimensions give; and the dimension texts of the models the
// product pages show with dimensions measure the code's lengths. Each
// model's edge pictures are left as DXF drawings in dxf-out (the host reads
// them again and renders them), and the body of each of its Solids as STL in
// sample-stl-out, where the host checks with admesh that it is closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/primitives/tests/gm_prim_pictures.h"
#include "model/curves/qm_curve.h"
#include "model/elements/qm_primitive.h"
#include "model/elements/qm_tagtext.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_model.h"
#include "model/solids/qm_solid.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qm_test_outputs.h"
#include "model/tests_common/qm_test_stl.h"
#include "model/tests_common/qmd_builder.h"
#include "sample_data_fixture.h"
#include "searchcode/qpca_searchcode.h"
#include "tav_test_support.h"

namespace sample_models_test_detail {

using namespace sampledata;

// The code's values by parameter name, as texts.
using Values = std::map<std::string, std::string>;

double num(const Values& v, const char* name)
{
    auto found = v.find(name);
    return found == v.end() ? 0.0 : atof(found->second.c_str());
}

using PointOf = std::function<gm_point(const Values&)>;

struct Connection {
    uint16_t number;
    PointOf at;
    // For the ceiling installation point 111: the device's x axis.
    gm_point direction;
    // The first two sizes (width and height, or the diameter twice).
    std::function<std::pair<double, double>(const Values&)> sizes;
};

struct ModelCase {
    const wchar_t* file;
    const char* product;  // the catalogue product whose parameters the model takes
    PointOf low, high;    // the bounding box
    double tolerance;     // round bodies are drawn as polygons
    std::vector<Connection> connections;
    // The lengths the dimension texts measure, in any order.
    std::vector<std::function<double(const Values&)>> dimensions;
};

gm_point pt(double x, double y, double z)
{
    return {x, y, z};
}

std::pair<double, double> same(double d)
{
    return {d, d};
}

// The values of one catalogue parameter: "condition:value" items split by
// ";" or ","; RANGE(from,to,step[,...]) gives its ends and its middle step.
std::vector<std::string> valuesOf(const std::string& items)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < items.size()) {
        size_t colon = items.find(':', start);
        if (colon == std::string::npos)
            break;
        size_t end = items.find(';', colon);
        std::string value = items.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
        if (value.rfind("RANGE(", 0) == 0) {
            double from = 0, to = 0, step = 1;
            sscanf(value.c_str(), "RANGE(%lf,%lf,%lf", &from, &to, &step);
            double middle = from + step * floor((to - from) / step / 2);
            for (double x : {from, middle, to})
                out.push_back(std::to_string(static_cast<long>(x)));
        } else {
            size_t p = 0;
            while (p <= value.size()) {
                size_t comma = value.find(',', p);
                out.push_back(value.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
                if (comma == std::string::npos)
                    break;
                p = comma + 1;
            }
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Every combination of the product's parameter values.
std::vector<Values> codeValues(const char* product)
{
    Database db(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    Record r(db, "C", product);
    uint16_t n = 0;
    const std::string names = r.bytes(2601, &n);
    std::vector<Values> out(1);
    for (uint16_t i = 0; i < n; ++i) {
        std::string name(names.data() + 10 * i, strnlen(names.data() + 10 * i, 4));
        std::vector<std::string> values = valuesOf(r.text(static_cast<short>(2501 + i)));
        std::vector<Values> next;
        for (const Values& v : out)
            for (const std::string& value : values) {
                Values w = v;
                w[name] = value;
                next.push_back(w);
            }
        out.swap(next);
    }
    return out;
}

std::string describe(const Values& v)
{
    std::string text;
    for (const auto& item : v)
        text += item.first + "=" + item.second + " ";
    return text;
}

// The model, read from the data folder as the program reads it offline.
class Model {
public:
    explicit Model(const wchar_t* file) : h_(qm_readw(nullptr, dataPath(file).c_str(), &error_)) {}
    ~Model() { qm_release(h_); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    qm_handle handle() const { return h_; }
    int16_t error() const { return error_; }

private:
    int16_t error_ = 0;
    qm_handle h_;
};

class Picture {
public:
    Picture() { gm_model_init(&m); }
    ~Picture() { gm_model_release(&m); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    gm_model m;
};

void expectNear(const gm_point& got, const gm_point& want, double tolerance, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// The lengths the model's dimension texts measure in its picture (each a
// dimension node followed by its measured line).
std::vector<double> measured(qm_handle h)
{
    Picture picture;
    std::vector<double> out;
    if (qm_create_pic(h, &picture.m) != 0)
        return out;
    const gm_node* n = picture.m.nodes;
    for (int i = 0; i + 2 < picture.m.count; ++i)
        if (n[i].type == GMNODE_DIMTXT_NORMAL)
            out.push_back(sqrt((n[i + 2].x - n[i + 1].x) * (n[i + 2].x - n[i + 1].x) +
                               (n[i + 2].y - n[i + 1].y) * (n[i + 2].y - n[i + 1].y) +
                               (n[i + 2].z - n[i + 1].z) * (n[i + 2].z - n[i + 1].z)));
    return out;
}

// The model at the code values given, updated.
void takeValues(qm_handle h, const Values& v)
{
    for (const auto& item : v)
        ASSERT_EQ(qm_set_param_valuesz(h, item.first.c_str(), item.second.c_str()), 0) << item.first;
    ASSERT_EQ(qm_update(h), 0);
}

void checkModel(const ModelCase& c)
{
    SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
    Model model(c.file);
    ASSERT_NE(model.handle(), nullptr) << "error " << model.error();
    const std::vector<Values> cases = codeValues(c.product);
    ASSERT_GE(cases.size(), 2u);
    for (const Values& v : cases) {
        SCOPED_TRACE(describe(v));
        ASSERT_NO_FATAL_FAILURE(takeValues(model.handle(), v));
        Picture picture, faces;
        ASSERT_EQ(qm_create_pic(model.handle(), &picture.m), 0);
        ASSERT_GT(picture.m.count, 0);
        for (int i = 0; i < picture.m.count; ++i) {
            const gm_node& n = picture.m.nodes[i];
            ASSERT_TRUE(isfinite(n.x) && isfinite(n.y) && isfinite(n.z)) << "node " << i << " type " << n.type;
        }
        for (const Connection& k : c.connections) {
            gm_point at, direction;
            double d1 = 0, d2 = 0, d3 = 0;
            ASSERT_EQ(gm_connection_point_get(&picture.m, k.number, &at, &direction, nullptr, nullptr, &d1, &d2, &d3), 0)
                << "connection point " << k.number;
            expectNear(at, k.at(v), 0.01, "connection point position");
            expectNear(direction, k.direction, 1e-6, "connection point direction");
            const std::pair<double, double> sizes = k.sizes(v);
            EXPECT_NEAR(d1, sizes.first, 0.01) << k.number;
            EXPECT_NEAR(d2, sizes.second, 0.01) << k.number;
        }
        ASSERT_EQ(gm_model_create_facemodel(&picture.m, &faces.m, 0), 0);
        gm_point low, high;
        ASSERT_EQ(gm_model_get_bounding_box(&faces.m, &low, &high), 0);
        expectNear(low, c.low(v), c.tolerance, "bounding box low");
        expectNear(high, c.high(v), c.tolerance, "bounding box high");
        EXPECT_EQ(measured(model.handle()), std::vector<double>(0)) << "dimensions are off by default";
        ASSERT_EQ(qm_set_dimtext_mode(model.handle(), 1), 0);
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<double> lengths = measured(model.handle()), wanted;
        for (const auto& d : c.dimensions)
            wanted.push_back(d(v));
        std::sort(lengths.begin(), lengths.end());
        std::sort(wanted.begin(), wanted.end());
        ASSERT_EQ(lengths.size(), wanted.size());
        for (size_t i = 0; i < lengths.size(); ++i)
            EXPECT_NEAR(lengths[i], wanted[i], 0.01) << "dimension " << i;
        ASSERT_EQ(qm_set_dimtext_mode(model.handle(), 0), 0);
    }
}

// The beam: casing L x 598 x 210 under the ceiling, the spigot of diameter D
// 60 mm above it, 150 mm in from the first end.
const ModelCase kBeam = {
    L"arvela_adevice_jen.qmd",
    "JEN",
    [](const Values& v) { return pt(-num(v, "L") / 2, -299, -210); },
    [](const Values& v) { return pt(num(v, "L") / 2, 299, 60); },
    0.01,
    {
        {1, [](const Values& v) { return pt(150 - num(v, "L") / 2, 0, 60); }, {0, 0, 1},
         [](const Values& v) { return same(num(v, "D")); }},
        {2, [](const Values& v) { return pt(num(v, "L") / 2, 40, -60); }, {1, 0, 0},
         [](const Values&) { return same(15); }},
        {3, [](const Values& v) { return pt(num(v, "L") / 2, -40, -60); }, {1, 0, 0},
         [](const Values&) { return same(15); }},
        {101, [](const Values&) { return pt(0, 250, -210); }, {0, 1, 0},
         [](const Values& v) { return std::make_pair(num(v, "L") - 150, 20.0); }},
        {102, [](const Values&) { return pt(0, -250, -210); }, {0, -1, 0},
         [](const Values& v) { return std::make_pair(num(v, "L") - 150, 20.0); }},
        {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    },
    {[](const Values& v) { return num(v, "L"); }},
};

// The panel: L x W x 40 under the ceiling, pipes 50 mm above it, its face
// (the symbol's arrow point) looking down.
const ModelCase kPanel = {
    L"arvela_adevice_zok.qmd",
    "ZOK",
    [](const Values& v) { return pt(-num(v, "L") / 2, -num(v, "W") / 2, -40); },
    [](const Values& v) { return pt(num(v, "L") / 2, num(v, "W") / 2, 50); },
    0.01,
    {
        {2, [](const Values& v) { return pt(num(v, "L") / 2 - 100, 50, 50); }, {0, 0, 1},
         [](const Values&) { return same(15); }},
        {3, [](const Values& v) { return pt(num(v, "L") / 2 - 100, -50, 50); }, {0, 0, 1},
         [](const Values&) { return same(15); }},
        {101, [](const Values&) { return pt(0, 0, -40); }, {0, 0, -1},
         [](const Values& v) { return std::make_pair(num(v, "L"), num(v, "W")); }},
        {102, [](const Values&) { return pt(0, 0, -40); }, {0, 0, -1},
         [](const Values& v) { return std::make_pair(num(v, "L"), num(v, "W")); }},
        {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    },
    {[](const Values& v) { return num(v, "L"); }, [](const Values& v) { return num(v, "W"); }},
};

// The jets of a ceiling diffuser leave its face 20 mm below the ceiling.
const std::vector<Connection> kDiffuserJets = {
    {101, [](const Values&) { return pt(0, 0, -20); }, {1, 0, 0},
     [](const Values& v) { return std::make_pair(num(v, "W") - 100, 20.0); }},
    {102, [](const Values&) { return pt(0, 0, -20); }, {0, 1, 0},
     [](const Values& v) { return std::make_pair(num(v, "W") - 100, 20.0); }},
    {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
};

std::vector<Connection> withJets(const Connection& duct)
{
    std::vector<Connection> all = kDiffuserJets;
    all.push_back(duct);
    return all;
}

// The diffuser: face W x W x 20, a neck of D 100 mm high.
const ModelCase kDiffuser = {
    L"arvela_adevice_mij.qmd",
    "MIJ",
    [](const Values& v) { return pt(-num(v, "W") / 2, -num(v, "W") / 2, -20); },
    [](const Values& v) { return pt(num(v, "W") / 2, num(v, "W") / 2, 100); },
    0.01,
    withJets({1, [](const Values&) { return pt(0, 0, 100); }, {0, 0, 1},
              [](const Values& v) { return same(num(v, "D")); }}),
    {[](const Values& v) { return num(v, "W"); }},
};

// On its plenum: a box 300 mm high and the side spigot 100 mm long from
// the plenum's side, 20 mm inside the face.
const ModelCase kDiffuserOnPlenum = {
    L"arvela_adevice_mij_nuk.qmd",
    "MIJ",
    [](const Values& v) { return pt(-num(v, "W") / 2, -num(v, "W") / 2, -20); },
    [](const Values& v) { return pt(num(v, "W") / 2 + 80, num(v, "W") / 2, 300); },
    0.01,
    withJets({1, [](const Values& v) { return pt(num(v, "W") / 2 + 80, 0, 150); }, {1, 0, 0},
              [](const Values& v) { return same(num(v, "D")); }}),
};

// The damper: a casing 150 mm long round a W x H duct.
const ModelCase kDamper = {
    L"arvela_adevice_qum.qmd",
    "QUM",
    [](const Values& v) { return pt(-75, -num(v, "W") / 2, -num(v, "H") / 2); },
    [](const Values& v) { return pt(75, num(v, "W") / 2, num(v, "H") / 2); },
    0.01,
    {
        {1, [](const Values&) { return pt(-75, 0, 0); }, {-1, 0, 0},
         [](const Values& v) { return std::make_pair(num(v, "W"), num(v, "H")); }},
        {2, [](const Values&) { return pt(75, 0, 0); }, {1, 0, 0},
         [](const Values& v) { return std::make_pair(num(v, "W"), num(v, "H")); }},
    },
};

// The silencer: a body of D + 100 over L, spigots of 50 mm; the round body
// is drawn as a polygon, so its box may fall short by a few per cent.
const ModelCase kSilencer = {
    L"arvela_adevice_naq.qmd",
    "NAQ",
    [](const Values& v) { return pt(-num(v, "L") / 2 - 50, -num(v, "D") / 2 - 50, -num(v, "D") / 2 - 50); },
    [](const Values& v) { return pt(num(v, "L") / 2 + 50, num(v, "D") / 2 + 50, num(v, "D") / 2 + 50); },
    4.0,
    {
        {1, [](const Values& v) { return pt(-num(v, "L") / 2 - 50, 0, 0); }, {-1, 0, 0},
         [](const Values& v) { return same(num(v, "D")); }},
        {2, [](const Values& v) { return pt(num(v, "L") / 2 + 50, 0, 0); }, {1, 0, 0},
         [](const Values& v) { return same(num(v, "D")); }},
    },
};

// The hood: L x W x H below its top, the collar 100 mm above.
const ModelCase kHood = {
    L"arvela_adevice_miw.qmd",
    "MIW",
    [](const Values& v) { return pt(-num(v, "L") / 2, -num(v, "W") / 2, -num(v, "H")); },
    [](const Values& v) { return pt(num(v, "L") / 2, num(v, "W") / 2, 100); },
    0.01,
    {
        {1, [](const Values&) { return pt(0, 0, 100); }, {0, 0, 1}, [](const Values&) { return same(250); }},
        {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    },
};

// The slot diffuser: face and plenum 40 + 30 N wide, the spigot 20 mm
// narrower on top.
const ModelCase kSlotDiffuser = {
    L"arvela_adevice_zom.qmd",
    "ZOM",
    [](const Values& v) { return pt(-num(v, "L") / 2, -(40 + 30 * num(v, "N")) / 2, -20); },
    [](const Values& v) { return pt(num(v, "L") / 2, (40 + 30 * num(v, "N")) / 2, 300); },
    0.01,
    {
        {1, [](const Values&) { return pt(0, 0, 300); }, {0, 0, 1},
         [](const Values& v) { return same(20 + 30 * num(v, "N")); }},
        {101, [](const Values&) { return pt(0, 0, -20); }, {0, 1, 0},
         [](const Values& v) { return std::make_pair(num(v, "L"), 30 * num(v, "N")); }},
        {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
        {112, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    },
    {[](const Values& v) { return num(v, "L"); }},
};

// The grille: a frame L x 30 x H on the wall's face, its duct box 200 mm
// deep behind it and 20 mm smaller all round.
const ModelCase kGrille = {
    L"arvela_adevice_veq.qmd",
    "VEQ",
    [](const Values& v) { return pt(-num(v, "L") / 2, -200, 0); },
    [](const Values& v) { return pt(num(v, "L") / 2, 30, num(v, "H")); },
    0.01,
    {
        {1, [](const Values&) { return pt(0, -200, 0); }, {0, -1, 0},
         [](const Values& v) { return std::make_pair(num(v, "L") - 40, num(v, "H") - 40); }},
        {101, [](const Values&) { return pt(0, 30, 0); }, {0, 1, 0},
         [](const Values& v) { return std::make_pair(num(v, "L"), num(v, "H")); }},
        {112, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    },
};

// A beam under the ceiling: a casing L x 600 x 250, slot jets along both
// long sides 20 mm above its underside, L less inlet wide.
std::vector<Connection> beamJets(double inlet)
{
    return {
        {101, [](const Values&) { return pt(0, 250, -230); }, {0, 1, 0},
         [inlet](const Values& v) { return std::make_pair(num(v, "L") - inlet, 20.0); }},
        {102, [](const Values&) { return pt(0, -250, -230); }, {0, -1, 0},
         [inlet](const Values& v) { return std::make_pair(num(v, "L") - inlet, 20.0); }},
        {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    };
}

// The nozzle-adjusted device: its spigot of 125 mm in the middle.
const ModelCase kNozzleDevice = {
    L"arvela_adevice_jok.qmd",
    "JOK",
    [](const Values& v) { return pt(-num(v, "L") / 2, -300, -250); },
    [](const Values& v) { return pt(num(v, "L") / 2, 300, 60); },
    0.01,
    [] {
        std::vector<Connection> all = beamJets(100);
        all.push_back({1, [](const Values&) { return pt(0, 0, 60); }, {0, 0, 1},
                       [](const Values&) { return same(125); }});
        return all;
    }(),
};

// A casing L x 600 x 250 under the ceiling with a spigot of diameter D on
// top 150 mm in from the first end, its jets `inactive` mm shorter than the
// length.
ModelCase spigotAtFirstEnd(const wchar_t* file, const char* product, double inactive)
{
    std::vector<Connection> all = beamJets(inactive);
    all.push_back({1, [](const Values& v) { return pt(150 - num(v, "L") / 2, 0, 60); }, {0, 0, 1},
                   [](const Values& v) { return same(num(v, "D")); }});
    return {file,
            product,
            [](const Values& v) { return pt(-num(v, "L") / 2, -300, -250); },
            [](const Values& v) { return pt(num(v, "L") / 2, 300, 60); },
            0.01,
            all,
            {}};
}

// The two-chamber beam, and the front plate beam whose jets leave 300 mm of
// its length out.
const ModelCase kTwoChamberBeam = spigotAtFirstEnd(L"arvela_adevice_qok.qmd", "QOK", 150);
const ModelCase kFrontPlateBeam = spigotAtFirstEnd(L"arvela_adevice_qon.qmd", "QON", 300);

// A unit whose face lets the air down: a box of the two sizes given, the
// given height under the ceiling, with a spigot of the given diameter on top.
std::vector<Connection> downwardFace(const char* along, const char* across, double height, double spigot,
                                     double spigotHeight)
{
    const std::string x = along, y = across;
    return {
        {1, [spigotHeight](const Values&) { return pt(0, 0, spigotHeight); }, {0, 0, 1},
         [spigot](const Values&) { return same(spigot); }},
        {101, [height](const Values&) { return pt(0, 0, -height); }, {0, 0, -1},
         [x, y](const Values& v) { return std::make_pair(num(v, x.c_str()), num(v, y.c_str())); }},
        {102, [height](const Values&) { return pt(0, 0, -height); }, {0, 0, -1},
         [x, y](const Values& v) { return std::make_pair(num(v, x.c_str()), num(v, y.c_str())); }},
        {111, [](const Values&) { return pt(0, 0, 0); }, {1, 0, 0}, [](const Values&) { return same(0); }},
    };
}

// The room unit module: W x H x 250, a spigot of 160 mm.
const ModelCase kRoomUnit = {
    L"arvela_adevice_jiq.qmd",
    "JIQ",
    [](const Values& v) { return pt(-num(v, "W") / 2, -num(v, "H") / 2, -250); },
    [](const Values& v) { return pt(num(v, "W") / 2, num(v, "H") / 2, 60); },
    0.01,
    downwardFace("W", "H", 250, 160, 60),
};

// The kitchen supply unit: L x W x 300, a collar of 250 mm.
const ModelCase kSupplyUnit = {
    L"arvela_adevice_qiw.qmd",
    "QIW",
    [](const Values& v) { return pt(-num(v, "L") / 2, -num(v, "W") / 2, -300); },
    [](const Values& v) { return pt(num(v, "L") / 2, num(v, "W") / 2, 100); },
    0.01,
    downwardFace("L", "W", 300, 250, 100),
};

// The models of the group pictures (hood modules from three sides, the
// beam group) and of the hood parts the CAD export inserts: each reads,
// takes the values the tools set and builds a picture without a NaN, as
// wide as the values make it.
TEST(SampleModelFiles, GroupAndPartModelsBuild)
{
    const struct {
        const wchar_t* file;
        Values values;
        double width;  // extent along x
    } cases[] = {
        {L"arvela_hood_miw_top.qmd", {{"L", "1500"}, {"W", "1000"}}, 1500},
        {L"arvela_hood_miw_front.qmd", {{"L", "2500"}, {"H", "400"}}, 2500},
        {L"arvela_hood_miw_side.qmd", {{"W", "1200"}, {"H", "400"}}, 1200},
        {L"arvela_beam_jen_group.qmd", {{"L1", "2400"}, {"D1", "125"}, {"L2", "600"}, {"L3", "3000"}}, 3000},
        {L"arvela_hood_miw_capture.qmd", {{"L", "3000"}, {"W", "1000"}}, 3000},
        {L"arvela_hood_miw_supply.qmd", {{"L", "1000"}, {"W", "1200"}}, 1000},
        {L"arvela_hood_collar.qmd", {{"D", "315"}}, 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        Model model(c.file);
        ASSERT_NE(model.handle(), nullptr) << "error " << model.error();
        for (const auto& item : c.values)
            qm_set_param_valuesz(model.handle(), item.first.c_str(), item.second.c_str());
        ASSERT_EQ(qm_update(model.handle()), 0);
        Picture picture;
        ASSERT_EQ(qm_create_pic(model.handle(), &picture.m), 0);
        ASSERT_GT(picture.m.count, 0);
        for (int i = 0; i < picture.m.count; ++i) {
            const gm_node& n = picture.m.nodes[i];
            ASSERT_TRUE(isfinite(n.x) && isfinite(n.y) && isfinite(n.z)) << "node " << i;
        }
        Picture faces;
        ASSERT_EQ(gm_model_create_facemodel(&picture.m, &faces.m, 0), 0);
        gm_point from, to;
        ASSERT_EQ(gm_model_get_bounding_box(faces.m.count > 0 ? &faces.m : &picture.m, &from, &to), 0);
        EXPECT_NEAR(to.x - from.x, c.width, 1.0);
    }
}

// The model files the data name: the 3-D model tabs of the product pages
// ("[*X:name;...]" in either language), and the names the air-device model
// names make for every code of a product with model-name formats:
// "arvela_adevice_" with the first and the second name the formats give (the
// product id for a name they do not give), and "_" with the sub-product's
// name when it stands on one. Each is in the data folder under its name in
// lower case, as the model reader looks for it, and reads.
TEST(SampleModelFiles, EveryNamedModelIsThere)
{
    std::set<std::string> names;
    for (const wchar_t* pages : {L"TAV_UK.ZUD", L"TAV_FI.ZUD"}) {
        Database db(L"TAVQCQ.DDQ", pages);
        ASSERT_TRUE(db.ok());
        for (const auto& key : recordKeys(db)) {
            if (key.first != "P")
                continue;
            Record r(db, "P", key.second);
            for (short id = 2501; id <= 2550; ++id) {
                const std::string entry = r.text(id);
                if (entry.rfind("[*X:", 0) == 0)
                    names.insert(entry.substr(4, entry.find(';') - 4));
            }
        }
    }
    Database technical(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(technical.ok());
    // The diffuser MIJ stands on its plenum box NUK (the catalogue's link).
    const struct {
        const char* product;
        const char* subProduct;
    } devices[] = {{"JEN", nullptr}, {"MIJ", nullptr}, {"MIJ", "NUK"}};
    for (const auto& d : devices) {
        ASSERT_TRUE(Record(technical, "QMD", d.product).found()) << d.product;
        for (const Values& v : codeValues(d.product)) {
            std::string partext;
            for (const auto& item : v)
                partext += (partext.empty() ? "" : "|") + item.first + "=" + item.second;
            // The formats go by the code's part before its first separator.
            const std::string code = std::string(d.product) + "-";
            char first[81], second[81];
            qpca_read_pyrrin_names(technical.handle(), code.c_str(), partext.c_str(), first, second, sizeof first);
            for (const char* name : {first, second}) {
                std::string file = std::string("arvela_adevice_") + (name[0] ? name : d.product);
                names.insert(d.subProduct ? file + "_" + d.subProduct : file);
            }
        }
    }
    EXPECT_GE(names.size(), 8u);
    for (std::string name : names) {
        for (char& c : name)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        const std::wstring file(name.begin(), name.end());
        Model model((file + L".qmd").c_str());
        EXPECT_NE(model.handle(), nullptr) << name;
    }
}

// The model builder run again on every description gives the same bytes; a
// description with a statement that does not read stops it (and the tool)
// with the line and the reason, and the tool leaves no file.
TEST(SampleModelFiles, RebuiltByteForByteAndBadDescriptionsWriteNothing)
{
    const std::wstring tool = L"qmdbuild.exe";
    const std::wstring folder = tavtest::sourcePath(L"data/models");
    tavtest::TempDir dir;
    const std::vector<std::wstring> descriptions = sampleTables(L"data/models");
    ASSERT_GE(descriptions.size(), 8u);
    for (const std::wstring& description : descriptions) {
        const size_t slash = description.find_last_of(L"\\/");
        const std::wstring name = description.substr(slash + 1, description.size() - slash - 5);
        qmdtest::QmdBuilder again;
        std::string message;
        ASSERT_TRUE(again.parse(tavtest::readFileBytes(description), &message)) << message;
        const qmdtest::Bytes bytes = again.build();
        const std::string built = tavtest::readFileBytes(dataPath((name + L".qmd").c_str()));
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == built) << std::string(name.begin(), name.end());
    }

    std::string description = tavtest::readFileBytes(folder + L"\\arvela_adevice_naq.txt");
    const size_t at = description.find("f32 1304 600\n");
    ASSERT_NE(at, std::string::npos);
    description.replace(at, 12, "f32 1304 six");
    const int line = 1 + static_cast<int>(std::count(description.begin(), description.begin() + at, '\n'));
    qmdtest::QmdBuilder builder;
    std::string message;
    EXPECT_FALSE(builder.parse(description, &message));
    EXPECT_EQ(message.rfind(std::to_string(line) + ": ", 0), 0u) << message;
    const std::wstring bad = dir.file(L"bad.txt"), out = dir.file(L"bad.qmd");
    ASSERT_TRUE(tavtest::writeFileBytes(bad, description));
    EXPECT_NE(tavtest::runProgram(tool, L"\"" + bad + L"\" \"" + out + L"\""), 0);
    EXPECT_EQ(GetFileAttributesW(out.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The hood's front carries the tag the host fills in.
TEST(SampleModelFiles, HoodCarriesItsTag)
{
    Model model(L"arvela_adevice_miw.qmd");
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_update(model.handle()), 0);
    qm_tagarray tags;
    qm_tagarray_init(&tags);
    ASSERT_EQ(qm_tagarray_get(model.handle(), &tags), 0);
    ASSERT_EQ(tags.count, 1);
    EXPECT_STREQ(tags.names[0], "ACT");
    qm_tagarray_release(&tags);
}

// Together the models use every kind of element the sample set is to show:
// primitives, curves of each shape (polyline, circle, rectangle), Solids of
// each kind made from them (extrusion, blend, revolve, sweep), position
// vectors, connection points, dimension and tag texts, and materials.
TEST(SampleModelFiles, TogetherUseEveryElementKind)
{
    std::set<int> types, solids, curves;
    int materials = 0;
    for (const ModelCase* c : {&kBeam, &kPanel, &kDiffuser, &kDiffuserOnPlenum, &kDamper, &kSilencer, &kHood,
                               &kSlotDiffuser}) {
        Model model(c->file);
        ASSERT_NE(model.handle(), nullptr);
        materials += model.handle()->materials.count;
        for (const qm_elemtype* e = model.handle()->elements; e; e = e->next) {
            types.insert(e->type);
            if (e->type == QM_ELEM_SOLID)
                solids.insert(reinterpret_cast<const qm_solid*>(e)->kind);
            else if (e->type == QM_ELEM_CURVE)
                curves.insert(std::min<int>(reinterpret_cast<const qm_curve_elem*>(e)->shape_mode, 3));
        }
    }
    for (int type : std::initializer_list<int>{QM_ELEM_BOX, QM_ELEM_CYLINDER, QM_ELEM_CURVE, QM_ELEM_SOLID,
                                               QM_ELEM_POSVECTOR, QM_ELEM_CONNECTION, QM_ELEM_DIMTEXT, QM_ELEM_TAGTEXT})
        EXPECT_EQ(types.count(type), 1u) << type;
    EXPECT_EQ(solids, std::set<int>({QM_SOLID_EXTRUSION, QM_SOLID_BLEND, QM_SOLID_REVOLVE, QM_SOLID_SWEEP}));
    EXPECT_EQ(curves, std::set<int>({0, 1, 2}));
    EXPECT_GE(materials, 4);
}

// The model's name: its file name without ".qmd".
std::string baseName(const ModelCase& c)
{
    const std::wstring file(c.file);
    return std::string(file.begin(), file.end() - 4);
}

class SampleModels : public ::testing::TestWithParam<const ModelCase*> {};

TEST_P(SampleModels, FollowTheirCodes)
{
    checkModel(*GetParam());
}

// At the catalogue's first code values the edge pictures from four eyes;
// at the first and the last values every Solid a closed body.
TEST_P(SampleModels, LeaveTheirPicturesAndClosedBodies)
{
    const ModelCase& c = *GetParam();
    const std::string name = baseName(c);
    Model model(c.file);
    ASSERT_NE(model.handle(), nullptr);
    const std::vector<Values> cases = codeValues(c.product);
    ASSERT_FALSE(cases.empty());
    ASSERT_NO_FATAL_FAILURE(takeValues(model.handle(), cases.front()));
    Picture picture;
    ASSERT_EQ(qm_create_pic(model.handle(), &picture.m), 0);
    leaveFourViews(&picture.m, name, 0);
    const std::wstring folder = qmdtest::outputFolder(L"sample-stl-out");
    const std::pair<std::string, const Values*> ends[] = {{"first", &cases.front()}, {"last", &cases.back()}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.first);
        ASSERT_NO_FATAL_FAILURE(takeValues(model.handle(), *end.second));
        for (const qm_elemtype* e = model.handle()->elements; e; e = e->next) {
            if (e->type != QM_ELEM_SOLID)
                continue;
            const std::string body = name + "_" + end.first + "_" + std::to_string(e->id);
            SCOPED_TRACE(body);
            int rc = -9;
            const std::vector<gm_node> nodes = qmdtest::builtNodes(model.handle(), e->id, &rc);
            ASSERT_EQ(rc, 0);
            gm_model source = {const_cast<gm_node*>(nodes.data()), static_cast<int>(nodes.size()), 0};
            const std::vector<qmdtest::Triangle> triangles = qmdtest::bodyTriangles(&source, 0, 1e-6);
            ASSERT_FALSE(triangles.empty());
            EXPECT_GT(qmdtest::enclosedVolume(triangles), 0.0);
            const std::wstring base = folder + L"\\" + std::wstring(body.begin(), body.end());
            ASSERT_TRUE(qmdtest::writeStl(base + L".stl", triangles));
            qmdtest::writeFileText(base + L".expect", "closed 1\n");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Products, SampleModels,
                         ::testing::Values(&kBeam, &kPanel, &kDiffuser, &kDiffuserOnPlenum, &kDamper, &kSilencer,
                                           &kHood, &kSlotDiffuser, &kGrille, &kNozzleDevice, &kTwoChamberBeam,
                                           &kFrontPlateBeam, &kRoomUnit, &kSupplyUnit));

} // namespace sample_models_test_detail
