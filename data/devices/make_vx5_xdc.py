#!/usr/bin/env python3
"""Writes the device configuration (CiA 311 XDC) of the VX5 family that the
drive emulator uses as the default file of its virtual drives, and the device
description (XDD) of the same firmware that the CANopen page loads for a drive.

Run it after changing the tables below:  python3 make_vx5_xdc.py
The outputs, 605.0150001-0100.xdc and .xdd, are kept in the source tree beside this script.

The values are those of a new drive as it leaves the factory: healthy (no error, no warning,
empty error history), power stage off, supplies present, no motor data, no program stored.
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


class Sub:
    """One value of the dictionary: a variable, or one sub-index of a record."""

    def __init__(self, name, dtype, access="rw", value=None, hexv=False, pdo=False, low=None, high=None):
        self.name, self.dtype, self.access, self.hexv, self.pdo = name, dtype, access, hexv, pdo
        if value is None:
            value = "" if dtype == STR else 0
        self.value = value
        if dtype != STR:
            full_low, full_high = RANGE[dtype]
            self.low = full_low if low is None else low
            self.high = full_high if high is None else high
            assert full_low <= self.low <= self.value <= self.high <= full_high, (name, value)


s = Sub


class Obj:
    """One object: a variable (subs None) or a record with its sub-indices 0 to n."""

    def __init__(self, index, name, var=None, subs=None):
        self.index, self.name, self.var, self.subs = index, name, var, subs


def var(index, name, dtype, access="rw", value=None, hexv=False, pdo=False, low=None, high=None):
    return Obj(index, name, var=Sub(name, dtype, access, value, hexv, pdo, low, high))


def rec(index, name, subs, sub0=None, fill=False):
    """subs: {sub-index: Sub}. Sub-index 0 is added: the highest sub-index, read-only, unless
    sub0 gives it (a count that the drive changes, as in an error field). With fill, missing
    sub-indices below the highest are described as reserved INTEGER32 values."""
    highest = max(subs)
    if fill:
        subs = {i: subs.get(i, s("Reserved", I32)) for i in range(1, highest + 1)}
    if sub0 is None:
        sub0 = s("Highest sub-index supported", U8, "ro", highest)
    full = [(0, sub0)] + sorted(subs.items())
    return Obj(index, name, subs=full)


def cia301():
    objs = [
        var(0x1000, "Device type", U32, "ro", 0x00020192, True),
        var(0x1001, "Error register", U8, "ro", 0, pdo=True),
        # The pre-defined error field: sub-index 0 counts the stored errors (0 on a new drive;
        # writing 0 clears the field), sub-index 1 holds the newest.
        rec(0x1003, "Pre-defined error field",
            {i: s("Standard error field", U32, "ro", 0, True) for i in range(1, 9)},
            sub0=s("Number of errors", U8, "rw", 0, high=8)),
        var(0x1005, "COB-ID SYNC", U32, "rw", 0x80, True),
        var(0x1008, "Manufacturer device name", STR, "ro", "VX5"),
        var(0x1009, "Manufacturer hardware version", STR, "ro", "1.00"),
        var(0x100A, "Manufacturer software version", STR, "ro", FIRMWARE),
        var(0x100C, "Guard time", U16, "rw", 0),
        var(0x100D, "Life time factor", U8, "rw", 0),
        rec(0x1010, "Store parameters", {
            1: s("Save all parameters", U32, "rw", 0, True),
            2: s("Save communication parameters", U32, "rw", 0, True),
            3: s("Save application parameters", U32, "rw", 0, True),
            7: s("Save factory parameters", U32, "rw", 0, True)}),
        rec(0x1011, "Restore default parameters", {
            1: s("Restore all default parameters", U32, "rw", 0, True),
            2: s("Restore communication default parameters", U32, "rw", 0, True),
            3: s("Restore application default parameters", U32, "rw", 0, True),
            4: s("Restore manufacturer parameters 1", U32, "rw", 0, True),
            5: s("Restore manufacturer parameters 2", U32, "rw", 0, True),
            6: s("Restore manufacturer parameters 3", U32, "rw", 0, True)}),
        var(0x1014, "COB-ID EMCY", U32, "rw", 0x80 + NODE, True),
        rec(0x1016, "Consumer heartbeat time", {1: s("Consumer heartbeat time 1", U32, "rw", 0, True)}),
        var(0x1017, "Producer heartbeat time", U16, "rw", 0),
        # The family's LSS identity: product code 48 and revision 0x10000.
        rec(0x1018, "Identity object", {
            1: s("Vendor-ID", U32, "ro", 0x004B5300, True),
            2: s("Product code", U32, "ro", 0x00000030, True),
            3: s("Revision number", U32, "ro", 0x00010000, True),
            4: s("Serial number", U32, "ro", 0, True)}),
        rec(0x1029, "Error behaviour", {1: s("Communication error", U8, "rw", 0)}),
        rec(0x1200, "SDO server parameter", {
            1: s("COB-ID client to server", U32, "ro", 0x600 + NODE, True),
            2: s("COB-ID server to client", U32, "ro", 0x580 + NODE, True)}),
    ]
    # Four receive and four transmit PDOs with their mappings.
    rx_maps = [[0x60400010], [0x60400010, 0x60600008], [0x60400010, 0x607A0020], [0x60400010, 0x60FF0020]]
    tx_maps = [[0x60410010], [0x60410010, 0x60610008], [0x60410010, 0x60640020], [0x60410010, 0x606C0020]]
    for n in range(4):
        objs.append(rec(0x1400 + n, "RPDO%d communication parameter" % (n + 1), {
            1: s("COB-ID used by RPDO", U32, "rw", (0x200 + 0x100 * n + NODE) | (0 if n == 0 else 0x80000000), True),
            2: s("Transmission type", U8, "rw", 255)}))
    for n in range(4):
        objs.append(mapping(0x1600 + n, "RPDO%d mapping parameter" % (n + 1), rx_maps[n]))
    for n in range(4):
        objs.append(rec(0x1800 + n, "TPDO%d communication parameter" % (n + 1), {
            1: s("COB-ID used by TPDO", U32, "rw", (0x180 + 0x100 * n + NODE) | (0 if n == 0 else 0x80000000), True),
            2: s("Transmission type", U8, "rw", 255),
            3: s("Inhibit time", U16, "rw", 0),
            5: s("Event timer", U16, "rw", 0)}))
    for n in range(4):
        objs.append(mapping(0x1A00 + n, "TPDO%d mapping parameter" % (n + 1), tx_maps[n]))
    return objs


def mapping(index, name, entries):
    subs = {i + 1: s("Application object %d" % (i + 1), U32, "rw", entries[i] if i < len(entries) else 0, True)
            for i in range(8)}
    return rec(index, name, subs, sub0=s("Number of mapped application objects in PDO", U8, "rw", len(entries), high=8))


def cia402():
    P = True  # mappable
    return [
        var(0x603F, "Error code", U16, "ro", 0, True, P),
        var(0x6007, "Abort connection option code", I16, "rw", 1, low=0, high=3),
        var(0x6040, "Controlword", U16, "rw", 0, True, P),
        var(0x6041, "Statusword", U16, "ro", 0x0250, True, P),
        var(0x605A, "Quick stop option code", I16, "rw", 2, low=0, high=8),
        var(0x605B, "Shutdown option code", I16, "rw", 1, low=0, high=1),
        var(0x605C, "Disable operation option code", I16, "rw", 1, low=0, high=1),
        var(0x605D, "Halt option code", I16, "rw", 1, low=1, high=4),
        var(0x605E, "Fault reaction option code", I16, "rw", 2, low=0, high=4),
        var(0x6060, "Modes of operation", I8, "rw", 1, pdo=P, low=-6, high=10),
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
        rec(0x607B, "Position range limit", {1: s("Min position range limit", I32, "rw", 0),
                                             2: s("Max position range limit", I32, "rw", 0)}),
        var(0x607C, "Home offset", I32, "rw", 0),
        rec(0x607D, "Software position limit", {1: s("Min position limit", I32, "rw", 0),
                                                2: s("Max position limit", I32, "rw", 0)}),
        var(0x607E, "Polarity", U8, "rw", 0),
        var(0x607F, "Max profile velocity", U32, "rw", 10000),
        var(0x6080, "Max motor speed", U32, "rw", 10000, low=1),
        var(0x6081, "Profile velocity", U32, "rw", 1000, pdo=P, low=1),
        var(0x6083, "Profile acceleration", U32, "rw", 10000, pdo=P, low=1, high=32767),
        var(0x6084, "Profile deceleration", U32, "rw", 10000, pdo=P, low=1, high=32767),
        var(0x6085, "Quick stop deceleration", U32, "rw", 10000, low=10, high=32767),
        var(0x6086, "Motion profile type", I16, "rw", 0),
        rec(0x608F, "Position encoder resolution", {1: s("Encoder increments", U32, "rw", 4096),
                                                    2: s("Motor revolutions", U32, "rw", 1)}),
        rec(0x6090, "Velocity encoder resolution", {1: s("Encoder increments per second", U32, "rw", 4096),
                                                    2: s("Motor revolutions per second", U32, "rw", 1)}),
        rec(0x6091, "Gear ratio", {1: s("Motor revolutions", U32, "rw", 1, low=1),
                                   2: s("Shaft revolutions", U32, "rw", 1, low=1)}),
        rec(0x6092, "Feed constant", {1: s("Feed", U32, "rw", 1, low=1), 2: s("Shaft revolutions", U32, "rw", 1, low=1)}),
        rec(0x6096, "Velocity factor", {1: s("Numerator", U32, "rw", 1, low=1), 2: s("Divisor", U32, "rw", 1, low=1)}),
        var(0x6098, "Homing method", I8, "rw", 0, low=-4, high=37),
        rec(0x6099, "Homing speeds", {1: s("Speed during search for switch", U32, "rw", 100),
                                      2: s("Speed during search for zero", U32, "rw", 10)}),
        var(0x609A, "Homing acceleration", U32, "rw", 1000),
        var(0x60B0, "Position offset", I32, "rw", 0, pdo=P),
        var(0x60B1, "Velocity offset", I32, "rw", 0, pdo=P),
        var(0x60B2, "Torque offset", I16, "rw", 0, pdo=P),
        var(0x60B8, "Touch probe function", U16, "rw", 0, True),
        var(0x60C5, "Max acceleration", U32, "rw", 100000),
        var(0x60C6, "Max deceleration", U32, "rw", 100000),
        var(0x60E0, "Positive torque limit value", U16, "rw", 3000, high=6000),
        var(0x60E1, "Negative torque limit value", U16, "rw", 3000, high=6000),
        var(0x60F2, "Positioning option code", U16, "rw", 0),
        var(0x60F4, "Following error actual value", I32, "ro", 0, pdo=P),
        var(0x60FD, "Digital inputs", U32, "ro", 0, True, P),
        rec(0x60FE, "Digital outputs", {1: s("Physical outputs", U32, "rw", 0, True, P),
                                        2: s("Bit mask", U32, "rw", 0, True)}),
        var(0x60FF, "Target velocity", I32, "rw", 0, pdo=P),
        # No motor is set up on a new drive: the catalogue number reads "-".
        var(0x6403, "Motor catalogue number", STR, "rw", "-"),
        var(0x6502, "Supported drive modes", U32, "ro", 0x000003ED, True),
        var(0x6503, "Drive catalogue number", STR, "ro", "VX5"),
    ]


def gains(first, lower_sub, upper_sub):
    """Gain, offset and limits of an analog set-point input; the gain packs numerator
    (bits 16 to 31) and denominator (bits 0 to 15), 1/1 on a new drive."""
    return {first: s("Gain", I32, "rw", 0x00010001, True), first + 1: s("Offset", I16),
            lower_sub: s("Lower limit", I16, "rw", -32768), upper_sub: s("Upper limit", I16, "rw", 32767)}


# Manufacturer objects of the family: (index, name, {sub: Sub}). Objects with only sub-index 0
# are plain variables. Records list the sub-indices that the family's tools read or write; the
# others up to the highest are reserved INTEGER32 values.
MANUFACTURER = [
    (0x2300, "Inputs and outputs", {
        1: s("Digital input count", U8, "ro", 8), 2: s("Digital output count", U8, "ro", 4),
        3: s("Analog input count", U8, "ro", 2),
        4: s("Analog inputs used as digital inputs", U8, "rw", 0, high=2)}),
    # Input masks: bit n-1 stands for digital input n.
    (0x2310, "Digital input configuration", {
        1: s("Negative limit switch inputs", U8, "rw", 0, True), 2: s("Positive limit switch inputs", U8, "rw", 0, True),
        3: s("Limit switch reaction", U8, "rw", 0, high=4), 4: s("Home switch input", U8, "rw", 0, high=8),
        5: s("Input option", U8, "rw", 0, high=3), 6: s("Quick stop inputs", U8, "rw", 0, True),
        # Inputs free for use as digital inputs: all eight on a new drive.
        15: s("Enabled inputs", U8, "rw", 0xFF, True), 16: s("Low-active inputs", U8, "rw", 0, True),
        17: s("Input level", U8, "rw", 0, high=1), 18: s("Input filter", U16)}),
    (0x2311, "Digital inputs and outputs", {
        1: s("Digital inputs logical", U8, "ro", 0, True, True), 2: s("Digital inputs physical", U8, "ro", 0, True, True),
        3: s("Digital outputs", U8, "ro", 0, True, True), 4: s("Digital output command", U16, "rw", 0xFFFF, True)}),
    (0x2312, "Analog input configuration", {**{i: s("Analog parameter %d" % i, I32) for i in
                                               (1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16)},
                                            3: s("Filter time", U8, "rw", 1)}),
    (0x2313, "Analog inputs", {
        **{i: s("Analog parameter %d" % i, I32) for i in (8, 9, 24, 25)},
        **gains(1, 6, 7), 3: s("Filter time 1", I32), 4: s("Analog input 1", I32, "ro", 0, pdo=True),
        5: s("Resolution 1", U32, "rw", 4096), 10: s("Mode 1", U8, "rw", 0, high=1),
        **gains(17, 22, 23), 19: s("Filter time 2", I32), 20: s("Analog input 2", I32, "ro", 0, pdo=True),
        21: s("Resolution 2", U32, "rw", 4096), 26: s("Mode 2", U8, "rw", 0, high=1)}),
    # Configuration words: bit 0 incremental encoder, bit 1 index channel, bits 8 to 10 the
    # absolute protocol, bit 12 multiturn, bit 15 the compensation table.
    (0x2315, "Encoder input 1", {
        1: s("Configuration", U16, "rw", 0x0001, True, high=0x9F07), 2: s("Resolution", U32, "rw", 4096, high=4194304),
        3: s("Index position", I32), 4: s("Gain", I32, "rw", 0x40004000, True), 5: s("Latched position", I32, "ro"),
        6: s("Absolute encoder bits", U32, "rw", 0, True), 7: s("Reserved", I32), 8: s("Speed", I32, "ro"),
        9: s("Filter time", U16), 10: s("Feedback angle", U16, "ro", pdo=True)}),
    (0x2316, "Encoder input 2", {
        1: s("Configuration", U16, "rw", 0, True, high=263), 2: s("Resolution", U32, "rw", 2048),
        3: s("Index position", I32), 4: s("Gain", I32, "rw", 0x40004000, True), 5: s("Latched position", I32, "ro"),
        6: s("Reserved", I32), 7: s("Reserved", I32), 8: s("Speed", I32, "ro"), 9: s("Filter time", U16)}),
    (0x2317, "PWM input", {
        1: s("PWM input number", U8, "rw", 0, high=2), 2: s("Frequency", U32), 3: s("Reserved", I32),
        4: s("Gain", U32, "rw", 0x00010001, True), 5: s("Offset", I16), 6: s("Reserved", I32),
        7: s("Resolution", U32, "rw", 1000)}),
    (0x2318, "Sensor configuration", {
        1: s("Sensor type", U8, "rw", 0, high=131), 2: s("Offset adjustment", U8),
        3: s("Amplitude adjustment", U32, "rw", 1500), 4: s("Reserved", I32), 5: s("Reserved", I32)}),
    (0x2319, "Encoder ratio", {1: s("Numerator", U32, "rw", 1, low=1), 2: s("Denominator", U32, "rw", 1, low=1)}),
    # One bit per error or warning kind; 0x2321.2 tells which of them are errors.
    (0x2320, "Error register", {0: s("Error register", U16, "ro", 0, True, True)}),
    (0x2321, "Error configuration", {
        **{i: s("Error parameter %d" % i, U32, "rw", 0, True) for i in (1, 3, 4, 5, 6, 7)},
        2: s("Error mask", U16, "rw", 0x1FC3, True, high=0xBFD3)}),
    # Its presence marks the interpreter's third language level.
    (0x2322, "Interpreter extension", {0: s("Interpreter extension", U8, "ro", 0)}),
    (0x2324, "Device status", {1: s("Device status word", U32, "ro", 0, True, True),
                               2: s("Block detection delay", U16, "rw", 200)}),
    # Voltages in 10 mV: a 48 V motor supply and a 24 V electronics supply.
    (0x2325, "Voltage supervision", {
        1: s("Supply voltage", U16, "ro", 4800), 2: s("Undervoltage threshold", U16, "rw", 1800),
        3: s("Highest overvoltage threshold", U16, "ro", 6000), 4: s("Overvoltage threshold", U16, "rw", 5500),
        5: s("Filter time", U16, "rw", 10), 6: s("Electronics supply voltage", U16, "ro", 2400, pdo=True),
        7: s("Motor supply voltage", U16, "ro", 4800, pdo=True)}),
    (0x2326, "Temperatures", {
        **{i: s("Temperature %d" % i, I16, "ro", 25) for i in range(4, 11)},
        1: s("Processor temperature", I16, "ro", 35, pdo=True), 2: s("Power stage temperature", I16, "ro", 30, pdo=True),
        3: s("Motor winding temperature", I16, "ro", 25, pdo=True),
        8: s("Temperature warning limit", I16, "rw", 80), 9: s("Temperature shutdown limit", I16, "rw", 90),
        11: s("Motor temperature sensor", I16, "rw", 0, low=0, high=1)}),
    (0x2327, "Current ratings", {1: s("Continuous current", U16, "ro", 5000), 2: s("Peak current", U16, "ro", 10000),
                                 3: s("Voltage limit", U16, "ro", 4800)}),
    (0x2328, "Motor thermal model", {
        1: s("Model", U8, "rw", 0, high=1), 2: s("Winding resistance", U32), 3: s("Time constant", U32),
        4: s("Thermal resistance 1", U32), 5: s("Thermal time 1", U32), 6: s("Thermal resistance 2", U32),
        7: s("Thermal time 2", U32), 8: s("Thermal resistance 3", U32), 9: s("Thermal resistance 4", U32)}),
    # Motor data: empty until a motor is set up.
    (0x2329, "Motor data", {
        1: s("Rated current", U16), 2: s("Continuous current", U16), 3: s("Peak current", U16),
        4: s("Torque constant", U32), 5: s("Inductance", U16), 6: s("Inductance 2", U16),
        7: s("Pole pairs", U8, "rw", 4), 8: s("Commutation offset", I16), 9: s("Rotor inertia", U32),
        10: s("Load inertia", U32), 11: s("Motor kind", U8), 12: s("Pole pitch", U8, "rw", 0, high=60),
        13: s("Extra inductance", U8), 14: s("Reserved", I32)}),
    (0x232A, "Motor characteristics", {
        1: s("Resistance", U32), 2: s("Friction torque", U32), 3: s("Viscous friction", U32),
        4: s("Thermal resistance", U16), 5: s("Thermal resistance 2", U32), 6: s("Thermal time", U16),
        7: s("Thermal time 2", U16), 8: s("Ambient temperature", U8, "rw", 40),
        9: s("Mounting", U8, "rw", 30, high=99)}),
    (0x2330, "Signal sources", {1: s("Commutation sensor", U8, "rw", 2, high=4),
                                2: s("Velocity feedback", U8, "rw", 3, high=24),
                                3: s("Position feedback", U8, "rw", 3, high=13)}),
    (0x2331, "Set-point sources", {1: s("Voltage set-point source", U8, "rw", 0, high=10),
                                   2: s("Torque set-point source", U8, "rw", 0, high=10),
                                   3: s("Velocity set-point source", U8, "rw", 0, high=10),
                                   4: s("Position set-point source", U8, "rw", 0, high=10)}),
    (0x2332, "Interpolation rate", {0: s("Interpolation rate", U16, "rw", 10)}),
    (0x233A, "Sensor calibration", {1: s("Calibration 1", I32), 2: s("Calibration 2", I32)}),
    # Bit 15 marks a drive just set back to factory values (operation locked).
    (0x233F, "Option flags", {0: s("Option flags", U16, "rw", 0, True, high=0x80FF)}),
    # Phase outputs: 0x8000 is zero voltage.
    (0x2340, "Commutation", {
        1: s("Commutation type", U8, "rw", 3), 2: s("Reserved", I32), 3: s("Reserved", I32),
        4: s("Reserved", I32), 5: s("Reserved", I32), 6: s("Phase U output", U16, "rw", 0x8000, True),
        7: s("Phase V output", U16, "rw", 0x8000, True), 8: s("Phase W output", U16, "rw", 0x8000, True)}),
    (0x2341, "Target voltage", {0: s("Target voltage", I16, "rw", 0, pdo=True)}),
    (0x2342, "Current controller", {1: s("Gain", U32, "rw", 500), 2: s("Reset time", U16, "rw", 1000, low=150, high=2600)}),
    (0x2343, "Flux controller", {1: s("Gain", U32, "rw", 500), 2: s("Reset time", U16, "rw", 1000, low=150, high=2600)}),
    (0x2344, "Velocity controller", {
        1: s("Gain", U32, "rw", 1000), 2: s("Reset time", U16, "rw", 200, low=20, high=1000),
        3: s("Velocity threshold", U32, "rw", 1000), 4: s("Filter time", U32, "rw", 1),
        5: s("Velocity limit", U32, "rw", 1000, low=1, high=8388607), 6: s("Integral mode", U8, "rw", 0, high=2)}),
    (0x2345, "Velocity filters", {1: s("Actual value filter", U16, "rw", 1), 2: s("Display filter", U16, "rw", 1)}),
    (0x2346, "Velocity set-point", {1: s("Set-point filter", U16, "rw", 1), 2: s("Set-point from input", U8, "rw", 0)}),
    (0x2347, "Gain scheduling", {1: s("Factor", U8), 2: s("Velocity gain", U8)}),
    (0x2348, "Position controller", {1: s("Gain", U8, "rw", 20)}),
    (0x2349, "Current feed forward", {1: s("Factor", U8, "rw", 0, high=128), 2: s("Delay", U16)}),
    (0x234A, "Velocity feed forward", {1: s("Factor", U8, "rw", 0, high=128), 2: s("Delay", U16)}),
    (0x234B, "Observer", {1: s("Time constant 1", U16), 2: s("Time constant 2", U16)}),
    (0x234C, "Current scaling", {1: s("Scaling 1", U16, "rw", 1000), 2: s("Scaling 2", U16, "rw", 1000),
                                 3: s("Scaling 3", U16, "rw", 1000)}),
    (0x2350, "Homing torque limit", {0: s("Homing torque limit", U16, "rw", 1000, high=6000)}),
    (0x2351, "Torque ramp quick stop", {0: s("Torque ramp quick stop", U16, "rw", 1000, high=6000)}),
    (0x2360, "Power stage", {
        **{i: s("Current %d" % i, U16, "ro", pdo=True) for i in range(1, 5)},
        5: s("Speed", I16, "ro", pdo=True), 6: s("Position", I32, "ro", pdo=True), 7: s("Reserved", I32, "ro"),
        8: s("Sensor angle", I16, "ro", pdo=True)}),
    # The drive's recorder (trace-data objects); its sample buffers 0x2371 sub 2 to 5 are read
    # as byte buffers and not described.
    (0x2370, "Trace configuration", {
        1: s("Trigger source", U32, "rw", 0, True), 2: s("Trigger threshold", I32),
        3: s("Trigger delay", I16), 4: s("Control word", U16, "rw", 0, True),
        5: s("Number of samples", U16, "rw", 512, low=1, high=2048), 6: s("Sample interval", U8, "rw", 1, low=1),
        7: s("Source channel 1", U32, "rw", 0, True), 8: s("Source channel 2", U32, "rw", 0, True),
        9: s("Source channel 3", U32, "rw", 0, True), 10: s("Source channel 4", U32, "rw", 0, True)}),
    (0x2371, "Trace status", {1: s("Status word", U16, "ro", 0, True)}),
    (0x2372, "Trace logic trigger", {1: s("AND mask", U32, "rw", 0, True), 2: s("OR mask", U32, "rw", 0, True)}),
    (0x2373, "Output mode", {1: s("Output mode", U8, "rw", 0, high=3)}),
    *[(0x2378 + n, "Trigger %d" % (n + 1), {
        1: s("Delay", U16), 2: s("Pulse time", U16), 3: s("Reserved", I32), 4: s("Reserved", I32), 5: s("Source", U8)})
      for n in range(4)],
    # Run-up function of the inertia identification; sub-index 8 marks a firmware that has it.
    (0x2381, "Run-up function", {
        1: s("Speed limit", U16), 2: s("Time", U16), 3: s("Current demand", U16), 4: s("Prepare", U8),
        5: s("Start", U8), 6: s("Reserved", I32), 7: s("Time limit", U32), 8: s("Iterations", U32)}),
    (0x238F, "Reserved 238F", {1: s("Reserved", I32)}),
    # Safe torque off: state 0x10 is STO off without error (torque may be switched on).
    (0x2390, "Safe torque off", {1: s("STO status", U8, "ro", 0x10, True, True), 2: s("STO reset", U8)}),
    (0x2400, "Communication", {
        1: s("CAN bit rate", U8, "rw", 0, high=9), 2: s("RS232 bit rate", U8, "rw", 0, high=3),
        3: s("Node number", U8, "rw", NODE, low=1, high=127), 4: s("Options", U32, "rw", 0, True, high=492291),
        5: s("RS232 network mode", U8), 6: s("Reserved", I32), 7: s("Reserved", I32),
        8: s("Explicit device ID", U16)}),
    # In the application the firmware version text; the boot loader gives its command sets here.
    (0x2405, "Firmware version", {0: s("Firmware version", STR, "ro", FIRMWARE)}),
    (0x2406, "Firmware revision", {0: s("Firmware revision", U32, "ro", 3000)}),
    (0x2407, "Firmware sub-revision", {0: s("Firmware sub-revision", U32, "ro", 0)}),
    (0x2408, "Configuration number", {0: s("Configuration number", U32, "ro", 0)}),
    (0x2410, "Access", {1: s("Access word", U32, "rw", 0, True)}),
    (0x2501, "Hall adaptation results", {i: s("Result %d" % i, I16, "ro") for i in range(1, 7)}),
    (0x2502, "Time constants", {**{i: s("Time constant %d" % i, U16) for i in range(2, 13)},
                                1: s("Display filter time", U16, "rw", 20), 13: s("Electrical time constant", U16)}),
    (0x2503, "Trace state", {0: s("Trace state", U16)}),
    (0x2504, "Trace channels", {i: s("Channel %d" % i, U32, "rw", 0, True) for i in range(1, 13)}),
    (0x2505, "Trace trigger", {1: s("Trigger source", U32, "rw", 0, True), 2: s("Trigger level", I32),
                               3: s("Trigger mode", U8), 4: s("Pre-trigger", U16)}),
    # The encoder compensation table, 64 angle errors over one turn.
    (0x2506, "Encoder compensation", {i: s("Table entry %d" % i, I16) for i in range(1, 65)}),
    (0x2507, "Commutation adjustment", {1: s("Command", U8), 2: s("Electrical angle", U16), 3: s("Relative value", U16),
                                        4: s("State", U8)}),
    (0x250A, "Switching frequency", {0: s("Switching frequency", U8, "rw", 1)}),
    (0x250F, "Direct phase output", {0: s("Direct phase output", U8, "rw", 0, high=1)}),
    (0x2600, "Gear", {1: s("Numerator", U32, "rw", 1), 2: s("Denominator", U32, "rw", 1)}),
    (0x2601, "Load transmission", {1: s("Type", U8), 2: s("Numerator", U32, "rw", 1, low=1),
                                   3: s("Denominator", U32, "rw", 1, low=1)}),
    # Names of the gear and of the encoder; "-" when none is set up.
    (0x2602, "Component names", {1: s("Gear name", STR, "rw", "-"), 2: s("Encoder name", STR, "rw", "-"),
                                 3: s("Reserved", I32)}),
    # The user units: reference side, and the position and velocity unit texts joined by "|".
    (0x2603, "User units", {1: s("Reference", U8), 2: s("Unit texts", STR, "rw", "")}),
    (0x2604, "Rated voltage", {0: s("Rated voltage", U16, "rw", 4800)}),
    (0x2605, "Configuration flags", {0: s("Configuration flags", U32, "rw", 0, True)}),
    (0x2610, "User texts", {1: s("Drive name", STR, "rw", ""), 2: s("Location", STR, "rw", ""),
                            3: s("User number", U32)}),
    # The BASIC interpreter: eight program slots in 16 KiB of program memory.
    (0x3000, "Program start addresses", {i: s("Start address %d" % i, U16, "rw", 0xFFFF, True) for i in range(1, 9)}),
    (0x3001, "Program interpreter", {
        1: s("Command", U8), 2: s("Current program", U8, "rw", 0, high=8), 3: s("Execution position", U16, "ro"),
        4: s("Interpreter state", U8, "ro"), 5: s("Breakpoint", U16, "rw", 0xFFFF, True), 6: s("Reserved", I32),
        7: s("Program text", STR, "rw", ""), 8: s("End reason", U8, "ro"), 9: s("Reserved", I32),
        10: s("Largest program", U16, "ro", 8192)}),
    (0x3002, "Auto-start program", {0: s("Auto-start program", U8, "rw", 0, high=8)}),
    (0x3003, "Program memory key", {0: s("Program memory key", U32, "rw", 0, True)}),
    (0x3004, "Program variable", {1: s("Variable number", U8, "rw", 0, high=25), 2: s("Variable value", I32)}),
    (0x3010, "Program parameters", {i: s("Parameter %d" % i, I32) for i in range(1, 17)}),
]


def manufacturer():
    objs = []
    for index, name, subs in MANUFACTURER:
        if list(subs) == [0]:
            objs.append(Obj(index, name, var=subs[0]))
        else:
            objs.append(rec(index, name, subs, fill=True))
    # The interpreter's call stack: sub-index 0 counts the entries, 1 to 8 hold their text offsets.
    objs.append(rec(0x3006, "Call stack", {i: s("Call stack entry %d" % i, U16, "ro") for i in range(1, 9)},
                    sub0=s("Call stack depth", U8, "ro", 0, high=8)))
    return objs


# The parameters that the drive settings file keeps (standard and manufacturer lists, without the
# EtherCAT objects): each must be in the description and writable.
def _expand(text):
    out = []
    for item in text.replace(";", ",").split(","):
        item = item.strip()
        if not item:
            continue
        index, subs = item.split(".")
        first, _, last = subs.partition("-")
        out += [(int(index, 16), sub) for sub in range(int(first), int(last or first) + 1)]
    return out


PARAMETERS = _expand(
    "0x1005.0, 0x100C.0, 0x100D.0, 0x1014.0, 0x1016.1, 0x1017.0, 0x1029.1, 0x1400.1-2, 0x1401.1-2, 0x1402.1-2,"
    "0x1403.1-2, 0x1600.0-4, 0x1601.0-4, 0x1602.0-4, 0x1603.0-4, 0x1800.1-2, 0x1800.5, 0x1801.1-2, 0x1801.5,"
    "0x1802.1-2, 0x1802.5, 0x1803.1-2, 0x1803.5, 0x1A00.0-4, 0x1A01.0-4, 0x1A02.0-4, 0x1A03.0-4, 0x6007.0,"
    "0x605A.0, 0x605B.0, 0x605C.0, 0x605D.0, 0x605E.0, 0x6060.0, 0x6065.0, 0x6066.0, 0x6067.0, 0x6068.0,"
    "0x606D.0, 0x606E.0, 0x606F.0, 0x6070.0, 0x6071.0, 0x607B.1-2, 0x607C.0, 0x607D.1-2, 0x607E.0, 0x6080.0,"
    "0x6081.0, 0x6083.0, 0x6084.0, 0x6085.0, 0x6086.0, 0x6091.1-2, 0x6092.1-2, 0x6096.1-2, 0x6098.0,"
    "0x6099.1-2, 0x609A.0, 0x60B8.0, 0x60C5.0, 0x60C6.0, 0x60E0.0, 0x60E1.0, 0x60F2.0, 0x6403.0;"
    "0x2300.4; 0x2310.1-6, 0x2310.15-18; 0x2312.1-3, 0x2312.8-16; 0x2313.1-3, 0x2313.5-10, 0x2313.17-19,"
    "0x2313.21-26; 0x2315.1-2, 0x2315.4, 0x2315.6, 0x2315.9; 0x2316.1-2, 0x2316.4, 0x2316.9; 0x2317.1,"
    "0x2317.4-5, 0x2317.7; 0x2318.1-5; 0x2319.1-2; 0x2321.1-3, 0x2321.5-7; 0x2324.2; 0x2325.2, 0x2325.4-5;"
    "0x2326.8-9, 0x2326.11; 0x2329.1-14; 0x232A.1-9; 0x2330.1-3; 0x2331.1-4; 0x2332.0; 0x233A.1-2; 0x233F.0;"
    "0x2340.1; 0x2342.1-2; 0x2343.1-2; 0x2344.1-6; 0x2345.1-2; 0x2346.1-2; 0x2347.1-2; 0x2348.1; 0x2349.1-2;"
    "0x234A.1-2; 0x234B.1-2; 0x234C.1-3; 0x2350.0; 0x2351.0; 0x2400.1-2, 0x2400.4-5, 0x2400.8; 0x2502.1,"
    "0x2502.13; 0x2503.0; 0x2504.1-12; 0x2505.1-4; 0x2506.1-64; 0x2507.1-4; 0x250A.0; 0x2600.1-2; 0x2601.1-3;"
    "0x2602.1-3; 0x2603.1-2; 0x2604.0; 0x2605.0; 0x2610.1-3; 0x3002.0; 0x3010.1-16")


def number(value, dtype, hexv):
    if hexv:
        return "0x%0*X" % (SIZE.get(dtype, 4) * 2, value & ((1 << (8 * SIZE.get(dtype, 4))) - 1))
    return str(value)


def attrs(v, actual):
    out = ' dataType="%s" accessType="%s"' % (v.dtype, v.access)
    if v.dtype == STR:
        out += " defaultValue=%s" % quoteattr(v.value)
        if actual:
            out += " actualValue=%s" % quoteattr(v.value)
    else:
        out += ' lowLimit="%s" highLimit="%s"' % (number(v.low, v.dtype, v.hexv), number(v.high, v.dtype, v.hexv))
        out += ' defaultValue="%s"' % number(v.value, v.dtype, v.hexv)
        if actual:
            out += ' actualValue="%s"' % number(v.value, v.dtype, v.hexv)
    out += ' PDOmapping="%s"' % ("optional" if v.pdo else "no")
    return out


def object_xml(o, actual):
    if o.subs is None:
        return '        <CANopenObject index="%04X" name=%s objectType="7"%s/>\n' % (
            o.index, quoteattr(o.name), attrs(o.var, actual))
    lines = ['        <CANopenObject index="%04X" name=%s objectType="9" subNumber="%d">\n' % (
        o.index, quoteattr(o.name), len(o.subs))]
    for sub, v in o.subs:
        lines.append('          <CANopenSubObject subIndex="%02X" name=%s objectType="7"%s/>\n' % (
            sub, quoteattr(v.name), attrs(v, actual)))
    lines.append("        </CANopenObject>\n")
    return "".join(lines)


def values(objs):
    """(index, sub-index) -> Sub of every value of the objects."""
    out = {}
    for o in objs:
        for sub, v in ([(0, o.var)] if o.subs is None else o.subs):
            out[(o.index, sub)] = v
    return out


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
    table = values(objs)
    for key in PARAMETERS:
        assert key in table and "w" in table[key].access, "parameter 0x%04X.%d is missing or not writable" % key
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
