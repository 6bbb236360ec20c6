#pragma once
// The drive objects that the VX5 configuration groups read and write.

#include "IObjDictn.h"

namespace vx5obj {

// Data types of the references (CiA 301).
enum : uint16_t { kI16 = 3, kI32 = 4, kU8 = 5, kU16 = 6, kU32 = 7, kText = 9 };
inline constexpr int64_t kU32Max = 0xFFFFFFFF;

inline constexpr SObjRef MotorCatalogNumber{0x6403, 0, kText, 0, 0};
inline constexpr SObjRef DriveCatalogNumber{0x6503, 0, kText, 0, 0};
// Motor data 0x2329
inline constexpr SObjRef RatedCurrent{0x2329, 1, kU16, 0, 65535};
inline constexpr SObjRef StallCurrent{0x2329, 2, kU16, 0, 65535};
inline constexpr SObjRef PeakCurrent{0x2329, 3, kU16, 0, 65535};
inline constexpr SObjRef TorqueConstant{0x2329, 4, kU32, 0, kU32Max};
inline constexpr SObjRef Inductance{0x2329, 5, kU16, 0, 65535};
inline constexpr SObjRef Inductance2{0x2329, 6, kU16, 0, 65535};
inline constexpr SObjRef PolePairs{0x2329, 7, kU8, 0, 255};
inline constexpr SObjRef SensorOffset{0x2329, 8, kU16, 0, 65535};
inline constexpr SObjRef RotorInertia{0x2329, 9, kU32, 0, kU32Max};
inline constexpr SObjRef Load{0x2329, 10, kU32, 0, kU32Max};
inline constexpr SObjRef LinearMotor{0x2329, 11, kU8, 0, 255};
inline constexpr SObjRef PolePitch{0x2329, 12, kU8, 0, 60};
inline constexpr SObjRef ExtraInductance{0x2329, 13, kU8, 0, 255};
// Motor data 0x232A
inline constexpr SObjRef Resistance{0x232A, 1, kU32, 0, kU32Max};
inline constexpr SObjRef FrictionTorque{0x232A, 2, kU32, 0, kU32Max};
inline constexpr SObjRef ViscousFriction{0x232A, 3, kU32, 0, kU32Max};
inline constexpr SObjRef Param232A4{0x232A, 4, kU16, 0, 65535};
inline constexpr SObjRef Param232A5{0x232A, 5, kU32, 0, kU32Max};
inline constexpr SObjRef Param232A6{0x232A, 6, kU16, 0, 65535};
inline constexpr SObjRef Param232A7{0x232A, 7, kU16, 0, 65535};
inline constexpr SObjRef AmbientTemperature{0x232A, 8, kU8, 0, 255};
inline constexpr SObjRef ThermalMounting{0x232A, 9, kU8, 0, 99};
inline constexpr SObjRef DriveCurrentLimit{0x2327, 1, kU16, 0, 65535};
inline constexpr SObjRef DrivePeakLimit{0x2327, 2, kU16, 0, 65535};
inline constexpr SObjRef NominalVoltage{0x2604, 0, kU16, 0, 65535};
inline constexpr SObjRef CommutationMode{0x2340, 1, kU8, 0, 255};
// Feedback
inline constexpr SObjRef CommutationSelector{0x2330, 1, kU8, 0, 255};
inline constexpr SObjRef VelocitySelector{0x2330, 2, kU8, 0, 24};
inline constexpr SObjRef PositionSelector{0x2330, 3, kU8, 0, 13};
inline constexpr SObjRef SensorConfig{0x2318, 1, kU8, 0, 131};
inline constexpr SObjRef SensorAdjust{0x2318, 4, kU16, 0, 65535};
inline constexpr SObjRef Encoder1Config{0x2315, 1, kU16, 0, 65535};
inline constexpr SObjRef Encoder1Resolution{0x2315, 2, kU32, 0, kU32Max};
inline constexpr SObjRef Encoder1Ratio{0x2315, 4, kU32, 0, kU32Max};
inline constexpr SObjRef Encoder1Bits{0x2315, 6, kU32, 0, kU32Max};
inline constexpr SObjRef Encoder2Config{0x2316, 1, kU16, 0, 65535};
inline constexpr SObjRef Encoder2Resolution{0x2316, 2, kU32, 0, kU32Max};
inline constexpr SObjRef Encoder2Ratio{0x2316, 4, kU32, 0, kU32Max};
inline constexpr SObjRef Encoder2Options{0x2310, 15, kU16, 0, 65535};
inline constexpr SObjRef TemperatureSensor{0x2326, 11, kI16, 0, 1};
inline constexpr SObjRef ConfigFlags{0x2605, 0, kU32, 0, kU32Max};
inline constexpr SObjRef GearNumerator{0x2600, 1, kU32, 0, kU32Max};
inline constexpr SObjRef GearDenominator{0x2600, 2, kU32, 0, kU32Max};
inline constexpr SObjRef GearName{0x2602, 1, kText, 0, 0};
inline constexpr SObjRef EncoderName{0x2602, 2, kText, 0, 0};
inline constexpr SObjRef ElectricalTimeConstant{0x2502, 13, kU16, 0, 65535};
// Factor group
inline constexpr SObjRef PositionIncrements{0x608F, 1, kU32, 0, kU32Max};
inline constexpr SObjRef VelocityIncrements{0x6090, 1, kU32, 0, kU32Max};
inline constexpr SObjRef GearRatioNum{0x6091, 1, kU32, 1, kU32Max};
inline constexpr SObjRef GearRatioDen{0x6091, 2, kU32, 1, kU32Max};
inline constexpr SObjRef FeedNum{0x6092, 1, kU32, 1, kU32Max};
inline constexpr SObjRef FeedDen{0x6092, 2, kU32, 1, kU32Max};
inline constexpr SObjRef VelocityFactorNum{0x6096, 1, kU32, 1, kU32Max};
inline constexpr SObjRef VelocityFactorDen{0x6096, 2, kU32, 1, kU32Max};
inline constexpr SObjRef EncoderRatioNum{0x2319, 1, kU32, 1, kU32Max};
inline constexpr SObjRef EncoderRatioDen{0x2319, 2, kU32, 1, kU32Max};
// Controller parameters, monitoring windows, profile
inline constexpr SObjRef CurrentGain{0x2342, 1, kU16, 0, 65535};
inline constexpr SObjRef CurrentReset{0x2342, 2, kU16, 0, 65535};
inline constexpr SObjRef FluxGain{0x2343, 1, kU16, 0, 65535};
inline constexpr SObjRef FluxReset{0x2343, 2, kU16, 0, 65535};
inline constexpr SObjRef VelocityGain{0x2344, 1, kU16, 0, 65535};
inline constexpr SObjRef VelocityReset{0x2344, 2, kU16, 0, 65535};
inline constexpr SObjRef VelocityOption{0x2344, 6, kU16, 0, 65535};
inline constexpr SObjRef VelocityFilter{0x2345, 1, kU16, 0, 65535};
inline constexpr SObjRef VelocityReset2{0x2346, 1, kU16, 0, 65535};
inline constexpr SObjRef PositionGain{0x2348, 1, kU16, 0, 65535};
inline constexpr SObjRef Option2349{0x2349, 1, kU16, 0, 65535};
inline constexpr SObjRef Option234A{0x234A, 1, kU16, 0, 65535};
inline constexpr SObjRef FollowingErrorWindow{0x6065, 0, kU32, 0, kU32Max};
inline constexpr SObjRef FollowingErrorTimeout{0x6066, 0, kU16, 0, 65535};
inline constexpr SObjRef PositionWindow{0x6067, 0, kU32, 0, kU32Max};
inline constexpr SObjRef PositionWindowTime{0x6068, 0, kU16, 0, 65535};
inline constexpr SObjRef VelocityWindow{0x606D, 0, kU16, 0, 65535};
inline constexpr SObjRef VelocityWindowTime{0x606E, 0, kU16, 0, 65535};
inline constexpr SObjRef VelocityThreshold{0x606F, 0, kU16, 0, 65535};
inline constexpr SObjRef VelocityThresholdTime{0x6070, 0, kU16, 0, 65535};
inline constexpr SObjRef ProfileVelocity{0x6081, 0, kU32, 0, kU32Max};
inline constexpr SObjRef ProfileAcceleration{0x6083, 0, kU32, 0, kU32Max};
inline constexpr SObjRef ProfileDeceleration{0x6084, 0, kU32, 0, kU32Max};
inline constexpr SObjRef MaxAcceleration{0x609A, 0, kU32, 0, kU32Max};
inline constexpr SObjRef MaxCurrentPositive{0x60E0, 0, kU16, 0, 65535};
inline constexpr SObjRef MaxCurrentNegative{0x60E1, 0, kU16, 0, 65535};
inline constexpr SObjRef SoftLimitMin{0x607D, 1, kI32, INT32_MIN, INT32_MAX};
inline constexpr SObjRef SoftLimitMax{0x607D, 2, kI32, INT32_MIN, INT32_MAX};

}  // namespace vx5obj
