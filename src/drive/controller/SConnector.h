#pragma once
// How a drive signal is wired: a connector, or one numbered input or output of the I/O
// connector, and the active level of a digital input.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The drive function for which the usable connectors are asked (other values: empty list).
enum eConnectorFunction : int
{
  eConnectorMotor = 1,
  eConnectorSensor = 2,
  eConnectorEncoder31 = 3,
  eConnectorEncoder32 = 4,
  eConnectorEncoder33 = 5,
  eConnectorDigOut = 6,
  eConnectorDigOutSetpoint = 7,
  eConnectorDigIn = 8,
  eConnectorAnalog = 9,  // 9..12 are the set-point sources of the set-point page
  eConnectorPwm = 10,
  eConnectorQuadrature = 11,
  eConnectorPulseDirection = 12,
  eConnectorCommunication = 13,  // set-point from the bus: no connector
};

// type: 1 motor, 2 sensor, 3 encoder connector, 4 I/O connector as a whole, 5 digital input,
// 6 digital output, 7 analog input; 0 is no choice. Equal by type and number only.
struct SConnector {
  int type = 0;
  int number = 0;
  std::string name;
  bool flag = false;  // false only for the motor connector; carried through unchanged

  bool operator==(const SConnector& other) const { return type == other.type && number == other.number; }
};

// level: 0 high-active, 1 low-active. Equal by level.
struct SDigInPolarity {
  int level = 0;
  std::string text;

  bool operator==(const SDigInPolarity& other) const { return level == other.level; }
};

struct SDigIn {
  SConnector connector;
  SDigInPolarity polarity;
};

// Level -> text: 0 "High-aktiv", 1 "Low-aktiv".
std::map<int, std::string> GetDigInPolarityTexts();

// What the connector rules need to know of a drive.
struct SConnectorFacts {
  bool HasEncoderConnector = false;
  int DigitalInputs = 0;
  int DigitalOutputs = 0;
  int AnalogInputs = 0;
  // How many analog inputs may serve as digital inputs: the high limit of 0x2300.4.
  int64_t AnalogAsDigitalLimit = 2;
};

// The connectors that can serve the request, in display order; empty for a request outside
// 1..12. The controller's GetConnectors answers with this.
std::vector<SConnector> BuildConnectorList(int request, const SConnectorFacts& facts);
