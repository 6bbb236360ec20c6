#!/usr/bin/env python3
"""Writes the device configuration (CiA 311 XDC) of the VX5 family that the
drive emulator uses as the default file of its virtual drives, and the device
description (XDD) of the same firmware that the CANopen page loads for a drive.

Run it after changing the tables below:  python3 make_vx5_xdc.py
The outputs, 605.0150001-0100.xdc and .xdd, are kept in the source tree beside this script.
"""
from xml.sax.saxutils import quoteattr

OUTPUT = "605.0150001-0100.xdc"
DESCRIPTION = "605.0150001-0100.xdd"
FIRMWARE = "0150001-0100"
NODE = 1

BOOL, I8, I16, I32, U8, U16, U32, STR = "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0009"
SIZE = {BOOL: 1, I8: 1, I16: 2, I32: 4, U8: 1, U16: 2, U32: 4}
RANGE = {I8: (-128, 127), I16: (-32768, 32767), I32: (-2**31, 2**31 - 1),
         U8: (0, 255), U16: (0, 65535), U32: (0, 2**32 - 1), BOOL: (0, 1)}


class Obj:
    """One object; subs is a list of (sub-index, name, type, access, value, hex, pdo)."""

    def __init__(self, index, name, dtype=None, access="rw", value=0, hexv=False, pdo=False, subs=None):
        self.index, self.name, self.dtype, self.access = index, name, dtype, access
        self.value, self.hexv, self.pdo, self.subs = value, hexv, pdo, subs


def var(index, name, dtype, access="rw", value=0, hexv=False, pdo=False):
    return Obj(index, name, dtype, access, value, hexv, pdo)


def rec(index, name, subs, sub0_access="ro"):
    """subs: list of (sub, name, type, access, value[, hex[, pdo]]); sub-index 0 is added."""
    full = []
    for s in subs:
        sub, sname, dtype, access, value = s[:5]
        hexv = s[5] if len(s) > 5 else False
        pdo = s[6] if len(s) > 6 else False
        full.append((sub, sname, dtype, access, value, hexv, pdo))
    highest = max(s[0] for s in full)
    full.insert(0, (0, "Highest sub-index supported", U8, sub0_access, highest, False, False))
    return Obj(index, name, subs=full)


def cia301():
    objs = [
        var(0x1000, "Device type", U32, "ro", 0x00020192, True),
        var(0x1001, "Error register", U8, "ro", 0, pdo=True),
        var(0x1008, "Manufacturer device name", STR, "ro", "VX5"),
        var(0x1009, "Manufacturer hardware version", STR, "ro", "1.00"),
        var(0x100A, "Manufacturer software version", STR, "ro", FIRMWARE),
        var(0x100C, "Guard time", U16, "rw", 0),
        var(0x100D, "Life time factor", U8, "rw", 0),
        rec(0x1010, "Store parameters", [
            (1, "Save all parameters", U32, "rw", 0, True),
            (2, "Save communication parameters", U32, "rw", 0, True),
            (3, "Save application parameters", U32, "rw", 0, True)]),
        rec(0x1011, "Restore default parameters", [
            (1, "Restore all default parameters", U32, "rw", 0, True),
            (2, "Restore communication default parameters", U32, "rw", 0, True),
            (3, "Restore application default parameters", U32, "rw", 0, True),
            (4, "Restore manufacturer parameters 1", U32, "rw", 0, True),
            (5, "Restore manufacturer parameters 2", U32, "rw", 0, True),
            (6, "Restore manufacturer parameters 3", U32, "rw", 0, True)]),
        var(0x1014, "COB-ID EMCY", U32, "rw", 0x80 + NODE, True),
        var(0x1017, "Producer heartbeat time", U16, "rw", 0),
        rec(0x1018, "Identity object", [
            (1, "Vendor-ID", U32, "ro", 0x004B5300, True),
            (2, "Product code", U32, "ro", 0x00060500, True),
            (3, "Revision number", U32, "ro", 0x00010064, True),
            (4, "Serial number", U32, "ro", 0, True)]),
        rec(0x1029, "Error behaviour", [(1, "Communication error", U8, "rw", 0)]),
        rec(0x1200, "SDO server parameter", [
            (1, "COB-ID client to server", U32, "ro", 0x600 + NODE, True),
            (2, "COB-ID server to client", U32, "ro", 0x580 + NODE, True)]),
    ]
    # Four receive and four transmit PDOs with their mappings.
    rx_maps = [[0x60400010], [0x60400010, 0x60600008], [0x60400010, 0x607A0020], [0x60400010, 0x60FF0020]]
    tx_maps = [[0x60410010], [0x60410010, 0x60610008], [0x60410010, 0x60640020], [0x60410010, 0x606C0020]]
    for n in range(4):
        objs.append(rec(0x1400 + n, "RPDO%d communication parameter" % (n + 1), [
            (1, "COB-ID used by RPDO", U32, "rw", (0x200 + 0x100 * n + NODE) | (0 if n == 0 else 0x80000000), True),
            (2, "Transmission type", U8, "rw", 255)]))
    for n in range(4):
        subs = [(i + 1, "Application object %d" % (i + 1), U32, "rw", rx_maps[n][i] if i < len(rx_maps[n]) else 0, True)
                for i in range(8)]
        o = rec(0x1600 + n, "RPDO%d mapping parameter" % (n + 1), subs, sub0_access="rw")
        o.subs[0] = (0, "Number of mapped application objects in PDO", U8, "rw", len(rx_maps[n]), False, False)
        objs.append(o)
    for n in range(4):
        objs.append(rec(0x1800 + n, "TPDO%d communication parameter" % (n + 1), [
            (1, "COB-ID used by TPDO", U32, "rw", (0x180 + 0x100 * n + NODE) | (0 if n == 0 else 0x80000000), True),
            (2, "Transmission type", U8, "rw", 255),
            (3, "Inhibit time", U16, "rw", 0),
            (5, "Event timer", U16, "rw", 0)]))
    for n in range(4):
        subs = [(i + 1, "Application object %d" % (i + 1), U32, "rw", tx_maps[n][i] if i < len(tx_maps[n]) else 0, True)
                for i in range(8)]
        o = rec(0x1A00 + n, "TPDO%d mapping parameter" % (n + 1), subs, sub0_access="rw")
        o.subs[0] = (0, "Number of mapped application objects in PDO", U8, "rw", len(tx_maps[n]), False, False)
        objs.append(o)
    return objs


def cia402():
    P = True  # mappable
    return [
        var(0x603F, "Error code", U16, "ro", 0, True, P),
        var(0x6040, "Controlword", U16, "rw", 0, True, P),
        var(0x6041, "Statusword", U16, "ro", 0x0250, True, P),
        var(0x605A, "Quick stop option code", I16, "rw", 2),
        var(0x605B, "Shutdown option code", I16, "rw", 1),
        var(0x605C, "Disable operation option code", I16, "rw", 1),
        var(0x605D, "Halt option code", I16, "rw", 1),
        var(0x605E, "Fault reaction option code", I16, "rw", 2),
        var(0x6060, "Modes of operation", I8, "rw", 1, pdo=P),
        var(0x6061, "Modes of operation display", I8, "ro", 1, pdo=P),
        var(0x6062, "Position demand value", I32, "ro", 0, pdo=P),
        var(0x6063, "Position actual internal value", I32, "ro", 0, pdo=P),
        var(0x6064, "Position actual value", I32, "ro", 0, pdo=P),
        var(0x6065, "Following error window", U32, "rw", 2000),
        var(0x6066, "Following error time out", U16, "rw", 100),
        var(0x6067, "Position window", U32, "rw", 100),
        var(0x6068, "Position window time", U16, "rw", 10),
        var(0x606B, "Velocity demand value", I32, "ro", 0, pdo=P),
        var(0x606C, "Velocity actual value", I32, "ro", 0, pdo=P),
        var(0x606D, "Velocity window", U16, "rw", 20),
        var(0x606E, "Velocity window time", U16, "rw", 10),
        var(0x606F, "Velocity threshold", U16, "rw", 10),
        var(0x6070, "Velocity threshold time", U16, "rw", 10),
        var(0x6071, "Target torque", I16, "rw", 0, pdo=P),
        var(0x6072, "Max torque", U16, "rw", 3000),
        var(0x6074, "Torque demand", I16, "ro", 0, pdo=P),
        var(0x6077, "Torque actual value", I16, "ro", 0, pdo=P),
        var(0x6078, "Current actual value", I16, "ro", 0, pdo=P),
        var(0x607A, "Target position", I32, "rw", 0, pdo=P),
        rec(0x607B, "Position range limit", [(1, "Min position range limit", I32, "rw", 0),
                                             (2, "Max position range limit", I32, "rw", 0)]),
        var(0x607C, "Home offset", I32, "rw", 0),
        rec(0x607D, "Software position limit", [(1, "Min position limit", I32, "rw", 0),
                                                (2, "Max position limit", I32, "rw", 0)]),
        var(0x607E, "Polarity", U8, "rw", 0),
        var(0x607F, "Max profile velocity", U32, "rw", 10000),
        var(0x6080, "Max motor speed", U32, "rw", 10000),
        var(0x6081, "Profile velocity", U32, "rw", 1000, pdo=P),
        var(0x6083, "Profile acceleration", U32, "rw", 10000, pdo=P),
        var(0x6084, "Profile deceleration", U32, "rw", 10000, pdo=P),
        var(0x6085, "Quick stop deceleration", U32, "rw", 50000),
        var(0x6086, "Motion profile type", I16, "rw", 0),
        rec(0x608F, "Position encoder resolution", [(1, "Encoder increments", U32, "rw", 4096),
                                                    (2, "Motor revolutions", U32, "rw", 1)]),
        rec(0x6090, "Velocity encoder resolution", [(1, "Encoder increments per second", U32, "rw", 4096),
                                                    (2, "Motor revolutions per second", U32, "rw", 1)]),
        rec(0x6091, "Gear ratio", [(1, "Motor revolutions", U32, "rw", 1), (2, "Shaft revolutions", U32, "rw", 1)]),
        rec(0x6092, "Feed constant", [(1, "Feed", U32, "rw", 1), (2, "Shaft revolutions", U32, "rw", 1)]),
        var(0x6098, "Homing method", I8, "rw", 0),
        rec(0x6099, "Homing speeds", [(1, "Speed during search for switch", U32, "rw", 100),
                                      (2, "Speed during search for zero", U32, "rw", 10)]),
        var(0x609A, "Homing acceleration", U32, "rw", 1000),
        var(0x60B0, "Position offset", I32, "rw", 0, pdo=P),
        var(0x60B1, "Velocity offset", I32, "rw", 0, pdo=P),
        var(0x60B2, "Torque offset", I16, "rw", 0, pdo=P),
        var(0x60C5, "Max acceleration", U32, "rw", 100000),
        var(0x60C6, "Max deceleration", U32, "rw", 100000),
        var(0x60E0, "Positive torque limit value", U16, "rw", 3000),
        var(0x60E1, "Negative torque limit value", U16, "rw", 3000),
        var(0x60F2, "Positioning option code", U16, "rw", 0),
        var(0x60F4, "Following error actual value", I32, "ro", 0, pdo=P),
        var(0x60FD, "Digital inputs", U32, "ro", 0, True, P),
        rec(0x60FE, "Digital outputs", [(1, "Physical outputs", U32, "rw", 0, True, P),
                                        (2, "Bit mask", U32, "rw", 0, True)]),
        var(0x60FF, "Target velocity", I32, "rw", 0, pdo=P),
        var(0x6502, "Supported drive modes", U32, "ro", 0x000003ED, True),
    ]


# Manufacturer objects of the family: (index, name, {sub: (name, type, access, value)}).
# Objects with only sub-index 0 are plain variables. Types and values that the
# family's documents do not give are INTEGER32 read-write 0.
MANUFACTURER = [
    (0x2300, "Inputs and outputs", {1: ("Digital input count", U8, "ro", 8), 2: ("Digital output count", U8, "ro", 4),
                                    3: ("Analog input count", U8, "ro", 2),
                                    4: ("Analog inputs used as digital inputs", U8, "rw", 0)}),
    (0x2310, "Digital input configuration", {1: ("Positive limit switch", U8), 2: ("Negative limit switch", U8),
                                             3: ("Limit switch reaction", U8), 4: ("Home switch", U8),
                                             5: ("Input 5 function", U8), 6: ("Quick stop input", U8),
                                             15: ("Input mask", U16, "rw", 0xFFFF), 16: ("Input polarity", U16),
                                             17: ("Input level", U8), 18: ("Input filter", U16)}),
    (0x2311, "Digital output configuration", {1: ("Output 1 function", U8), 2: ("Output 2 function", U8),
                                              3: ("Output mask", U16), 4: ("Output polarity", U16)}),
    (0x2312, "Analog input configuration", {**{i: ("Analog parameter %d" % i, I32) for i in
                                               (1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16)},
                                            3: ("Filter time", U8, "rw", 1)}),
    (0x2313, "Analog feedback", {**{i: ("Feedback parameter %d" % i, I32) for i in range(1, 27)},
                                 1: ("Set-point scaling 1", I32, "rw", 1), 2: ("Set-point scaling 2", I16, "rw", 1),
                                 6: ("Set-point scaling 3", I16, "rw", 1), 7: ("Set-point scaling 4", I16, "rw", 1), 10: ("Feedback parameter 10", U8),
                                 26: ("Feedback parameter 26", U8), 5: ("Resolution", U32, "rw", 4096),
                                 21: ("Resolution 2", U32, "rw", 4096)}),
    (0x2315, "Encoder input 1", {1: ("Configuration", U16, "rw", 0x0001, True), 2: ("Resolution", U32, "rw", 4096),
                                 3: ("Index position", I32), 4: ("Position", I32, "ro"), 5: ("Latched position", I32, "ro"),
                                 6: ("Absolute encoder resolution", U32), 7: ("Reserved", I32), 8: ("Speed", I32, "ro"),
                                 9: ("Filter time", U16), 10: ("Recorder channel", U16)}),
    (0x2316, "Encoder input 2", {1: ("Configuration", U16, "rw", 0, True), 2: ("Resolution", U32, "rw", 2048),
                                 3: ("Index position", I32), 4: ("Position", I32, "ro"), 5: ("Latched position", I32, "ro"),
                                 6: ("Reserved", I32), 7: ("Reserved", I32), 8: ("Speed", I32, "ro"), 9: ("Filter time", U16)}),
    (0x2317, "Pulse input", {1: ("Enable input", U8), 2: ("Frequency", U32), 3: ("Reserved", I32), 4: ("Mode", U8),
                             5: ("Filter", U16), 6: ("Reserved", I32), 7: ("Resolution", U32, "rw", 1000)}),
    (0x2318, "Sensor supervision", {1: ("Sensor type", U8), 2: ("Supervision", U8), 3: ("Maximum speed", U32, "rw", 1500),
                                    4: ("Reserved", I32), 5: ("Reserved", I32)}),
    (0x2319, "Sensor offsets", {1: ("Offset 1", I32), 2: ("Offset 2", I32)}),
    (0x2320, "Error mask", {0: ("Error mask", U16, "rw", 0xFFFF, True)}),
    (0x2321, "Warning configuration", {i: ("Warning parameter %d" % i, U32, "rw", 0, True) for i in (1, 2, 3, 4, 5, 6, 7)}),
    (0x2322, "Error history", {0: ("Error history", U32, "ro", 0, True)}),
    (0x2324, "Device status", {1: ("Status bits", U32, "ro", 0, True), 2: ("Block detection delay", U16, "rw", 200)}),
    (0x2325, "Voltage supervision", {1: ("Supply voltage", U16, "ro", 2400), 2: ("Undervoltage threshold", U16, "rw", 1800),
                                     3: ("Minimum voltage", U16, "rw", 1000), 4: ("Overvoltage threshold", U16, "rw", 5500),
                                     5: ("Filter time", U16, "rw", 10), 6: ("Ballast voltage", U16, "rw", 5000),
                                     7: ("Ballast hysteresis", U16, "rw", 100)}),
    (0x2326, "Temperatures", {**{i: ("Temperature %d" % i, I16, "ro", 25) for i in range(1, 11)},
                              11: ("Temperature sensor selection", U8)}),
    (0x2327, "Current limits", {1: ("Peak current", U32, "rw", 10000), 2: ("Continuous current", U32, "rw", 5000),
                                3: ("Voltage limit", U16, "rw", 4800)}),
    (0x2328, "Motor thermal model", {1: ("Model", U8), 2: ("Winding resistance", U32), 3: ("Time constant", U32),
                                     4: ("Thermal resistance 1", U32), 5: ("Thermal time 1", U32),
                                     6: ("Thermal resistance 2", U32), 7: ("Thermal time 2", U32),
                                     8: ("Thermal resistance 3", U32), 9: ("Thermal resistance 4", U32)}),
    (0x2329, "Motor data", {1: ("Rated current", U16, "rw", 3000), 2: ("Continuous stall current", U16, "rw", 3000),
                            3: ("Peak current", U16, "rw", 9000), 4: ("Torque constant", U32, "rw", 50),
                            5: ("Inductance", U16, "rw", 500), 6: ("Inductance 2", U16, "rw", 500),
                            7: ("Pole pairs", U8, "rw", 4), 8: ("Commutation offset", U16), 9: ("Rotor inertia", U32),
                            10: ("Load inertia", U32), 11: ("Motor kind", U8), 12: ("Pole pitch", U8),
                            13: ("Extra inductance", U8), 14: ("Reserved", I32)}),
    (0x232A, "Motor characteristics", {1: ("Resistance", U32), 2: ("Friction torque", U32), 3: ("Viscous friction", U32),
                                       4: ("Thermal resistance", U16), 5: ("Winding temperature", U32),
                                       6: ("Thermal time", U16), 7: ("Thermal time 2", U16), 8: ("Maximum temperature", U8, "rw", 120),
                                       9: ("Torque reserve", U8)}),
    (0x2330, "Signal sources", {1: ("Commutation sensor", U8, "rw", 2), 2: ("Velocity feedback", U8, "rw", 3),
                                3: ("Position feedback", U8, "rw", 3)}),
    (0x2331, "Setpoint sources", {1: ("Torque setpoint source", U8), 2: ("Velocity setpoint source", U8),
                                  3: ("Position setpoint source", U8), 4: ("Gear setpoint source", U8)}),
    (0x2332, "Commutation delay", {0: ("Commutation delay", U16)}),
    (0x233A, "Sensor calibration", {1: ("Calibration 1", I32), 2: ("Calibration 2", I32)}),
    (0x233F, "Configuration flags", {0: ("Configuration flags", U16, "rw", 0x8000, True)}),
    (0x2340, "Commutation", {1: ("Commutation type", U8, "rw", 3), 2: ("Reserved", I32), 3: ("Reserved", I32),
                             4: ("Reserved", I32), 5: ("Reserved", I32), 6: ("Commutation found", U8, "ro")}),
    (0x2341, "Target voltage", {0: ("Target voltage", I16)}),
    (0x2342, "Current controller", {1: ("Gain", U32, "rw", 500), 2: ("Integral time", U32, "rw", 1000)}),
    (0x2343, "Flux controller", {1: ("Gain", U32, "rw", 500), 2: ("Integral time", U32, "rw", 1000)}),
    (0x2344, "Velocity controller", {1: ("Gain", U32, "rw", 1000), 2: ("Integral time", U32, "rw", 200),
                                     3: ("Gain at standstill", U32, "rw", 1000), 4: ("Filter time", U32, "rw", 1),
                                     5: ("Gain scaling", U32, "rw", 1000), 6: ("Integral mode", U8)}),
    (0x2345, "Velocity filters", {1: ("Setpoint filter", U16), 2: ("Actual value filter", U16)}),
    (0x2346, "Position controller", {1: ("Gain", U16, "rw", 100), 2: ("Feed forward", U8)}),
    (0x2347, "Feed forward", {1: ("Velocity feed forward", U16, "rw", 1000), 2: ("Acceleration feed forward", U16)}),
    (0x2348, "Acceleration filter", {1: ("Filter frequency", U32)}),
    (0x2349, "Torque filter", {1: ("Filter type", U8), 2: ("Filter time", U16)}),
    (0x234A, "Notch filter", {1: ("Filter type", U8), 2: ("Filter time", U16)}),
    (0x234B, "Observer", {1: ("Time constant 1", U16), 2: ("Time constant 2", U16)}),
    (0x234C, "Current scaling", {1: ("Scaling 1", U16, "rw", 1000), 2: ("Scaling 2", U16, "rw", 1000),
                                 3: ("Scaling 3", U16, "rw", 1000)}),
    (0x2350, "Homing torque limit", {0: ("Homing torque limit", U16, "rw", 1000)}),
    (0x2351, "Torque ramp quick stop", {0: ("Torque ramp quick stop", U16, "rw", 1000)}),
    (0x2360, "Power stage", {1: ("Current 1", U16), 2: ("Current 2", U16), 3: ("Current 3", U16), 4: ("Current 4", U16),
                             5: ("Speed", U32), 6: ("Position", I32), 7: ("Reserved", I32), 8: ("Reserved", I32)}),
    # The drive's recorder (trace-data objects); its sample buffers 0x2371 sub 2 to 5 are read
    # as byte buffers and not described.
    (0x2370, "Trace configuration", {1: ("Trigger source", U32, "rw", 0, True), 2: ("Trigger threshold", I32),
                                     3: ("Trigger delay", I16), 4: ("Control word", U16, "rw", 0, True),
                                     5: ("Number of samples", U16, "rw", 512), 6: ("Sample interval", U8, "rw", 1),
                                     7: ("Source channel 1", U32, "rw", 0, True), 8: ("Source channel 2", U32, "rw", 0, True),
                                     9: ("Source channel 3", U32, "rw", 0, True), 10: ("Source channel 4", U32, "rw", 0, True)}),
    (0x2371, "Trace status", {1: ("Status word", U16, "ro", 0, True)}),
    (0x2372, "Trace logic trigger", {1: ("AND mask", U32, "rw", 0, True), 2: ("OR mask", U32, "rw", 0, True)}),
    (0x2373, "Output mode", {1: ("Output mode", U8)}),
    (0x2378, "Trigger 1", {1: ("Delay", U16), 2: ("Pulse time", U16), 3: ("Reserved", I32), 4: ("Reserved", I32),
                           5: ("Source", U8)}),
    (0x2379, "Trigger 2", {1: ("Delay", U16), 2: ("Pulse time", U16), 3: ("Reserved", I32), 4: ("Reserved", I32),
                           5: ("Source", U8)}),
    (0x237A, "Trigger 3", {1: ("Delay", U16), 2: ("Pulse time", U16), 3: ("Reserved", I32), 4: ("Reserved", I32),
                           5: ("Source", U8)}),
    (0x237B, "Trigger 4", {1: ("Delay", U16), 2: ("Pulse time", U16), 3: ("Reserved", I32), 4: ("Reserved", I32),
                           5: ("Source", U8)}),
    (0x2381, "Standstill", {1: ("Speed threshold", U32), 2: ("Time", U16), 3: ("Current", U16), 4: ("Reserved", I32),
                            5: ("Reserved", I32), 6: ("Reserved", I32), 7: ("Delay", U16), 8: ("Reserved", I32)}),
    (0x238F, "Reserved 238F", {1: ("Reserved", I32)}),
    (0x2390, "Reserved 2390", {1: ("Reserved", I32), 2: ("Reserved", I32)}),
    (0x2400, "Communication", {1: ("CAN bit rate", U8, "rw", 0), 2: ("RS232 bit rate", U8, "rw", 0),
                               3: ("Node number", U8, "rw", NODE), 4: ("Options", U32, "rw", 0, True),
                               5: ("Reserved", I32), 6: ("Reserved", I32), 7: ("Reserved", I32), 8: ("Reserved", U32)}),
    (0x2404, "Heartbeat consumer", {0: ("Heartbeat consumer", U32)}),
    (0x2405, "Bus timeout", {0: ("Bus timeout", U16)}),
    (0x2406, "Communication options", {0: ("Communication options", U32, "rw", 0, True)}),
    (0x2407, "Serial options", {0: ("Serial options", U32, "rw", 0, True)}),
    (0x2408, "Reserved 2408", {0: ("Reserved", I32)}),
    (0x2410, "Network options", {1: ("Options", U32, "rw", 0, True)}),
    (0x2501, "Trace control", {0: ("Trace control", U16)}),
    (0x2502, "Trace timing", {i: ("Trace time %d" % i, U16) for i in range(1, 14)}),
    (0x2503, "Trace state", {0: ("Trace state", U16, "ro")}),
    (0x2504, "Trace channels", {i: ("Channel %d" % i, U32, "rw", 0, True) for i in range(1, 13)}),
    (0x2505, "Trace trigger", {1: ("Trigger source", U32, "rw", 0, True), 2: ("Trigger level", I32),
                               3: ("Trigger mode", U8), 4: ("Pre-trigger", U16)}),
    (0x2506, "Program variables", {i: ("Variable %d" % i, I32) for i in range(1, 65)}),
    (0x2507, "Program control", {1: ("Command", U8), 2: ("Cycle time", U16), 3: ("Load", U16, "ro"), 4: ("State", U8, "ro")}),
    (0x250A, "Switching frequency", {0: ("Switching frequency", U8, "rw", 1)}),
    (0x250F, "Reserved 250F", {0: ("Reserved", I32)}),
    (0x2600, "Firmware", {1: ("Firmware checksum", U32, "ro", 0, True), 2: ("Boot loader version", U32, "ro", 0, True)}),
    (0x2601, "Hardware", {1: ("Hardware code", U32, "ro", 0, True), 2: ("Scaling 1", U32, "rw", 1),
                          3: ("Scaling 2", U32, "rw", 1)}),
    (0x2602, "Device texts", {1: ("Order code", STR, "ro", "VX5"), 2: ("Device text", STR, "ro", "VX5 servo controller"),
                              3: ("Reserved", I32, "ro")}),
    (0x2603, "Production", {1: ("Production date", U32, "ro"), 2: ("Test date", U32, "ro")}),
    (0x2604, "Rated voltage", {0: ("Rated voltage", U16, "ro", 4800)}),
    (0x2605, "Device features", {0: ("Device features", U32, "ro", 0, True)}),
    (0x2610, "User texts", {1: ("Drive name", STR, "rw", ""), 2: ("Reserved", I32), 3: ("Reserved", I32)}),
    (0x3000, "Device control", {1: ("Control", U32, "rw", 0, True)}),
    (0x3001, "Device command", {1: ("Command", U8), 2: ("Parameter 1", I32), 3: ("Parameter 2", I32),
                                4: ("Parameter 3", I32), 5: ("Parameter 4", I32), 6: ("Reserved", I32),
                                7: ("Program text", STR, "rw", ""), 8: ("State", U8, "ro"), 9: ("Reserved", I32),
                                10: ("Reserved", I32)}),
    (0x3002, "Program memory", {0: ("Program memory", U32)}),
    (0x3003, "Program size", {0: ("Program size", U32)}),
    (0x3004, "Program data", {1: ("Address", U32, "rw", 0, True), 2: ("Data", U32, "rw", 0, True)}),
    (0x3006, "Program checksum", {0: ("Program checksum", U32, "ro", 0, True)}),
    (0x3010, "Program parameters", {i: ("Parameter %d" % i, I32) for i in range(1, 17)}),
]


def manufacturer():
    objs = []
    for index, name, subs in MANUFACTURER:
        def full(item):
            sname, dtype = item[0], item[1]
            access = item[2] if len(item) > 2 else "rw"
            value = item[3] if len(item) > 3 else ("" if dtype == STR else 0)
            hexv = item[4] if len(item) > 4 else False
            return sname, dtype, access, value, hexv
        if list(subs) == [0]:
            sname, dtype, access, value, hexv = full(subs[0])
            objs.append(var(index, name, dtype, access, value, hexv))
            continue
        highest = max(subs)
        entries = []
        for sub in range(1, highest + 1):
            item = subs.get(sub, ("Reserved", I32))
            sname, dtype, access, value, hexv = full(item)
            entries.append((sub, sname, dtype, access, value, hexv))
        objs.append(rec(index, name, entries))
    return objs


def number(value, dtype, hexv):
    if hexv:
        return "0x%0*X" % (SIZE.get(dtype, 4) * 2, value & ((1 << (8 * SIZE.get(dtype, 4))) - 1))
    return str(value)


def attrs(dtype, access, value, hexv, pdo, actual):
    out = ' dataType="%s" accessType="%s"' % (dtype, access)
    if dtype == STR:
        out += " defaultValue=%s" % quoteattr(value)
        if actual:
            out += " actualValue=%s" % quoteattr(value)
    else:
        low, high = RANGE[dtype]
        out += ' lowLimit="%s" highLimit="%s"' % (number(low, dtype, hexv), number(high, dtype, hexv))
        out += ' defaultValue="%s"' % number(value, dtype, hexv)
        if actual:
            out += ' actualValue="%s"' % number(value, dtype, hexv)
    out += ' PDOmapping="%s"' % ("optional" if pdo else "no")
    return out


def object_xml(o, actual):
    if o.subs is None:
        return '        <CANopenObject index="%04X" name=%s objectType="7"%s/>\n' % (
            o.index, quoteattr(o.name), attrs(o.dtype, o.access, o.value, o.hexv, o.pdo, actual))
    lines = ['        <CANopenObject index="%04X" name=%s objectType="9" subNumber="%d">\n' % (
        o.index, quoteattr(o.name), len(o.subs))]
    for sub, sname, dtype, access, value, hexv, pdo in o.subs:
        lines.append('          <CANopenSubObject subIndex="%02X" name=%s objectType="7"%s/>\n' % (
            sub, quoteattr(sname), attrs(dtype, access, value, hexv, pdo, actual)))
    lines.append("        </CANopenObject>\n")
    return "".join(lines)


HEADER = """<?xml version="1.0" encoding="utf-8"?>
<!-- %(kind)s of the VX5 servo controller family, written by
     make_vx5_xdc.py. Do not edit by hand. -->
<ISO15745ProfileContainer xmlns="http://www.canopen.org/xml/1.1" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <ISO15745Profile>
    <ProfileHeader>
      <ProfileIdentification>CANopen device profile</ProfileIdentification>
      <ProfileRevision>1.1</ProfileRevision>
      <ProfileName>VX5</ProfileName>
      <ProfileSource/>
      <ProfileClassID>Device</ProfileClassID>
      <ISO15745Reference><ISO15745Part>1</ISO15745Part><ISO15745Edition>1</ISO15745Edition><ProfileTechnology>CANopen</ProfileTechnology></ISO15745Reference>
    </ProfileHeader>
    <ProfileBody xsi:type="ProfileBody_Device_CANopen" fileName="%(file)s" fileCreator="Kinetra Studio" fileCreationDate="2026-12-17" fileCreationTime="12:00:00" fileVersion="1" specificationVersion="CiA 311 V1.1">
      <DeviceIdentity>
        <vendorName>Tervani</vendorName>
        <productFamily>VX5</productFamily>
        <productName>VX5</productName>
        <version versionType="SW">%(fw)s</version>
      </DeviceIdentity>
      <ApplicationProcess>
        <parameterList/>
      </ApplicationProcess>
    </ProfileBody>
  </ISO15745Profile>
  <ISO15745Profile>
    <ProfileHeader>
      <ProfileIdentification>CANopen communication network profile</ProfileIdentification>
      <ProfileRevision>1.1</ProfileRevision>
      <ProfileName>VX5</ProfileName>
      <ProfileSource/>
      <ProfileClassID>CommunicationNetwork</ProfileClassID>
      <ISO15745Reference><ISO15745Part>1</ISO15745Part><ISO15745Edition>1</ISO15745Edition><ProfileTechnology>CANopen</ProfileTechnology></ISO15745Reference>
    </ProfileHeader>
    <ProfileBody xsi:type="ProfileBody_CommunicationNetwork_CANopen" fileName="%(file)s" fileCreator="Kinetra Studio" fileCreationDate="2026-12-17" fileCreationTime="12:00:00" fileVersion="1" specificationVersion="CiA 311 V1.1">
      <ApplicationLayers>
        <CANopenObjectList>
"""

FOOTER = """        </CANopenObjectList>
      </ApplicationLayers>
      <TransportLayers>
        <PhysicalLayer>
          <baudRate defaultValue="1000 Kbps">
            <supportedBaudRate value="10 Kbps"/>
            <supportedBaudRate value="20 Kbps"/>
            <supportedBaudRate value="50 Kbps"/>
            <supportedBaudRate value="125 Kbps"/>
            <supportedBaudRate value="250 Kbps"/>
            <supportedBaudRate value="500 Kbps"/>
            <supportedBaudRate value="800 Kbps"/>
            <supportedBaudRate value="1000 Kbps"/>
          </baudRate>
        </PhysicalLayer>
      </TransportLayers>
      <NetworkManagement>
        <CANopenGeneralFeatures granularity="8" nrOfRxPDO="4" nrOfTxPDO="4" layerSettingServiceSlave="true"/>
        <CANopenMasterFeatures/>
%(commissioning)s      </NetworkManagement>
    </ProfileBody>
  </ISO15745Profile>
</ISO15745ProfileContainer>
"""


def main():
    objs = sorted(cia301() + manufacturer() + cia402(), key=lambda o: o.index)
    indices = [o.index for o in objs]
    assert len(indices) == len(set(indices)), "an index is listed twice"
    commissioning = ('        <deviceCommissioning nodeID="%d" nodeName="VX5" actualBaudRate="1000 Kbps"'
                     ' CANopenManager="false"/>\n' % NODE)
    # The configuration carries actual values and commissioning; the description only defaults.
    for output, kind, actual in ((OUTPUT, "Device configuration", True), (DESCRIPTION, "Device description", False)):
        with open(output, "w", encoding="utf-8", newline="\n") as f:
            f.write(HEADER % {"file": output, "fw": FIRMWARE, "kind": kind})
            for o in objs:
                f.write(object_xml(o, actual))
            f.write(FOOTER % {"commissioning": commissioning if actual else ""})


if __name__ == "__main__":
    main()
