// Loading descriptions with TXDDParser against a bare tinyxml2 parse of the same file: a
// drive-sized one, the largest the reader takes (64 MiB), and the worst cases from outside,
// which must be refused or read in about the time of a plain parse. Each large case runs
// once: they are there to show a regression to minutes, not to count milliseconds.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TXDDParser.h"

namespace {

constexpr int kObjects = 2000;

// The description wrapped around a parameter list, a data type list and an object list.
std::string Wrap(const std::string& types, const std::string& params, const std::string& objects) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<ISO15745ProfileContainer xmlns=\"http://www.canopen.org/xml/1.0\">\n"
         "  <ISO15745Profile>\n    <ProfileBody fileVersion=\"0x01\">\n      <ApplicationProcess>\n"
         "        <dataTypeList>\n" + types + "        </dataTypeList>\n"
         "        <parameterList>\n" + params + "        </parameterList>\n"
         "      </ApplicationProcess>\n    </ProfileBody>\n  </ISO15745Profile>\n"
         "  <ISO15745Profile>\n    <ProfileBody fileVersion=\"0x01\">\n      <ApplicationLayers>\n"
         "        <CANopenObjectList>\n" + objects + "        </CANopenObjectList>\n"
         "      </ApplicationLayers>\n    </ProfileBody>\n  </ISO15745Profile>\n"
         "</ISO15745ProfileContainer>\n";
}

// A description of `count` objects: plain ones, records with sub-objects and objects that
// take their values from parameters, as drive descriptions mix them.
std::string MakeDescription(int count = kObjects) {
  std::string params;
  std::string objects;
  char line[512];
  for (int i = 0; i < count; ++i) {
    const int index = 0x2000 + i % 0xD000;
    switch (i % 4) {
      case 0:
        std::snprintf(line, sizeof line,
                      "          <CANopenObject index=\"%04X\" name=\"Object %d\" objectType=\"7\" dataType=\"0007\" "
                      "accessType=\"rw\" PDOmapping=\"optional\" lowLimit=\"0x00000000\" highLimit=\"0x0000FFFF\" "
                      "defaultValue=\"0x00000010\" actualValue=\"%d\"/>\n",
                      index, i, i);
        objects += line;
        break;
      case 1:
        std::snprintf(line, sizeof line,
                      "          <CANopenObject index=\"%04X\" name=\"Record %d\" objectType=\"9\" subNumber=\"4\">\n", index, i);
        objects += line;
        for (int s = 0; s < 4; ++s) {
          std::snprintf(line, sizeof line,
                        "            <CANopenSubObject subIndex=\"%02X\" name=\"Entry %d\" objectType=\"7\" "
                        "dataType=\"%s\" accessType=\"%s\" defaultValue=\"%d\" actualValue=\"%d\"/>\n",
                        s, s, s == 0 ? "0005" : "0004", s == 0 ? "const" : "rw", s == 0 ? 3 : -s, s * 100);
          objects += line;
        }
        objects += "          </CANopenObject>\n";
        break;
      case 2:
        std::snprintf(line, sizeof line,
                      "          <parameter uniqueID=\"PAR_%d\" access=\"readWrite\">\n"
                      "            <label lang=\"en\">Parameter %d</label>\n            <UINT/>\n"
                      "            <actualValue value=\"%d\"/>\n            <defaultValue value=\"1\"/>\n"
                      "            <allowedValues>\n              <value value=\"1\"><label lang=\"en\">One</label></value>\n"
                      "              <value value=\"2\"><label lang=\"en\">Two</label></value>\n"
                      "              <range><minValue value=\"0\"/><maxValue value=\"100\"/></range>\n"
                      "            </allowedValues>\n          </parameter>\n",
                      i, i, i % 100);
        params += line;
        std::snprintf(line, sizeof line,
                      "          <CANopenObject index=\"%04X\" name=\"Parameter %d\" objectType=\"7\" dataType=\"0006\" "
                      "uniqueIDRef=\"PAR_%d\"/>\n",
                      index, i, i);
        objects += line;
        break;
      default:
        std::snprintf(line, sizeof line,
                      "          <CANopenObject index=\"%04X\" name=\"Text %d\" objectType=\"7\" dataType=\"0009\" "
                      "accessType=\"ro\" defaultValue=\"Drive\" actualValue=\"Drive %d\"/>\n",
                      index, i, i);
        objects += line;
        break;
    }
  }
  return Wrap("", params, objects);
}

// `count` enumeration types and as many objects whose parameters name the last of them, so
// that every object's type is found at the end of the list.
std::string MakeLongTypeList(int count) {
  std::string types;
  std::string params;
  std::string objects;
  char line[512];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "          <enum uniqueID=\"T_%d\" name=\"Type %d\" size=\"8\"><USINT/>"
                  "<enumValue value=\"1\"><label lang=\"en\">One</label></enumValue></enum>\n",
                  i, i);
    types += line;
    std::snprintf(line, sizeof line,
                  "          <parameter uniqueID=\"P_%d\" access=\"readWrite\"><dataTypeIDRef uniqueIDRef=\"T_%d\"/>"
                  "<actualValue value=\"1\"/></parameter>\n",
                  i, count - 1);
    params += line;
    std::snprintf(line, sizeof line,
                  "          <CANopenObject index=\"%04X\" name=\"Object %d\" objectType=\"7\" uniqueIDRef=\"P_%d\"/>\n",
                  0x2000 + i % 0xD000, i, i);
    objects += line;
  }
  return Wrap(types, params, objects);
}

// One object element with `count` attributes.
std::string MakeCrowdedElement(int count) {
  std::string object = "          <CANopenObject index=\"2000\" name=\"crowded\" dataType=\"0007\"";
  char attribute[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(attribute, sizeof attribute, " a%d=\"\"", i);
    object += attribute;
  }
  return Wrap("", "", object + "/>\n");
}

// A generated file in a temporary folder of its own, removed at exit.
class CGeneratedFile
{
public:
  explicit CGeneratedFile(const std::string& text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_xdd_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder = pattern;
    Path = (Folder / "large.xdd").string();
    std::ofstream(Path, std::ios::binary) << text;
  }
  ~CGeneratedFile() {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  std::filesystem::path Folder;
  std::string Path;
};

const std::string& GeneratedFile() {
  static CGeneratedFile file(MakeDescription());
  return file.Path;
}

// Objects enough for a file just below the reader's limit of 64 MiB.
const std::string& LargestFile() {
  static CGeneratedFile file([] {
    // Later objects have longer numbers: aim a little below the limit.
    const size_t perObject = MakeDescription(4000).size() / 4000 + 1;
    return MakeDescription(static_cast<int>(TXDDParser::MaxFileSize / perObject * 96 / 100));
  }());
  return file.Path;
}

// The file is read as the program reads it; counts what the reader gave.
void ParseOnce(benchmark::State& state, const std::string& path, bool refused) {
  TXDDParser parser;
  size_t count = 0;
  for (auto _ : state) {
    std::vector<SObjEntry*> entries;
    if (parser.Parse(path, entries) == refused) state.SkipWithError(("unexpected: " + parser.LastError()).c_str());
    count = entries.size();
    for (SObjEntry* e : entries) delete e;
  }
  state.counters["entries"] = static_cast<double>(count);
  state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}

void BM_BareTinyXml2Parse(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  for (auto _ : state) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.RootElement());
  }
}
BENCHMARK(BM_BareTinyXml2Parse)->Unit(benchmark::kMillisecond);

void BM_TXDDParserParse(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  TXDDParser parser;
  size_t count = 0;
  for (auto _ : state) {
    std::vector<SObjEntry*> entries;
    if (!parser.Parse(path, entries)) state.SkipWithError(parser.LastError().c_str());
    count = entries.size();
    for (SObjEntry* e : entries) delete e;
  }
  state.counters["entries"] = static_cast<double>(count);
}
BENCHMARK(BM_TXDDParserParse)->Unit(benchmark::kMillisecond);

// A 64 MiB description must load in seconds.
void BM_LargestDescription(benchmark::State& state) { ParseOnce(state, LargestFile(), false); }
BENCHMARK(BM_LargestDescription)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareTinyXml2ParseLargest(benchmark::State& state) {
  const std::string& path = LargestFile();
  for (auto _ : state) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc.RootElement());
  }
}
BENCHMARK(BM_BareTinyXml2ParseLargest)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every object's type at the end of a dataTypeList of 40000 types (about 12 MB): once a scan
// of the list per object, minutes.
void BM_TypesAtTheEndOfALongTypeList(benchmark::State& state) {
  static CGeneratedFile file(MakeLongTypeList(40000));
  ParseOnce(state, file.Path, false);
}
BENCHMARK(BM_TypesAtTheEndOfALongTypeList)->Unit(benchmark::kMillisecond)->Iterations(1);

// One element with 200000 attributes: refused before the XML library, which would take minutes.
void BM_CrowdedElementRefused(benchmark::State& state) {
  static CGeneratedFile file(MakeCrowdedElement(200000));
  ParseOnce(state, file.Path, true);
}
BENCHMARK(BM_CrowdedElementRefused)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
