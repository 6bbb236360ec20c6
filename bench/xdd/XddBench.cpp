// Loading a large description with TXDDParser against a bare tinyxml2 parse of the same file.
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

// A description of kObjects objects: plain ones, records with sub-objects and objects that
// take their values from parameters, as drive descriptions mix them.
std::string MakeDescription() {
  std::string params;
  std::string objects;
  char line[512];
  for (int i = 0; i < kObjects; ++i) {
    const int index = 0x2000 + i;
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
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<ISO15745ProfileContainer xmlns=\"http://www.canopen.org/xml/1.0\">\n"
         "  <ISO15745Profile>\n    <ProfileBody fileVersion=\"0x01\">\n      <ApplicationProcess>\n"
         "        <parameterList>\n" + params + "        </parameterList>\n"
         "      </ApplicationProcess>\n    </ProfileBody>\n  </ISO15745Profile>\n"
         "  <ISO15745Profile>\n    <ProfileBody fileVersion=\"0x01\">\n      <ApplicationLayers>\n"
         "        <CANopenObjectList>\n" + objects + "        </CANopenObjectList>\n"
         "      </ApplicationLayers>\n    </ProfileBody>\n  </ISO15745Profile>\n"
         "</ISO15745ProfileContainer>\n";
}

// The generated file in a temporary folder of its own, removed at exit.
class CGeneratedFile
{
public:
  CGeneratedFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_xdd_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder = pattern;
    Path = (Folder / "large.xdd").string();
    std::ofstream(Path, std::ios::binary) << MakeDescription();
  }
  ~CGeneratedFile() {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  std::filesystem::path Folder;
  std::string Path;
};

const std::string& GeneratedFile() {
  static CGeneratedFile file;
  return file.Path;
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

}  // namespace
