#pragma once
// Whether a product value fits the definition of its parameter. Every value that is
// written into the user's product file passes here first, so that the drive data made
// from a product later (pole pairs, line counts, bit widths) never sees a value that
// its parameter cannot hold.
//
// Data types of the definitions: 1 any finite number, 2 a whole number in the 32-bit
// range, 3 a flag (0 or 1; -1 counts as set, as older files hold it). A value that the drive
// data writes to a drive object must besides fit that object, in the unit it has there.
#include <string>
#include <vector>

#include "TDriveSystemsDB.h"

namespace products {

enum class eProductValueFault
{
  None,
  UnknownParameter,
  NotFinite,
  NotWhole,
  OutOfRange,
  NotFlag,
  OutOfDriveRange,  // the drive object the value goes to cannot hold it
};

// The first definition with that Id; null when there is none.
const SProductParameter* FindProductParameter(const std::vector<SProductParameter>& definitions, int parameterId);

// `definition` null: the parameter is unknown.
eProductValueFault CheckProductValue(const SProductParameter* definition, double value);

// The values of a parameter that its drive object holds, in the catalogue unit; false for a
// parameter that goes to no drive object.
bool ProductValueDriveRange(int parameterId, double& low, double& high);

// What is wrong with the value, for a message that puts the parameter's name in front.
std::string ProductValueFaultText(eProductValueFault fault);
// The same, naming the range (and its unit) that the drive object holds.
std::string ProductValueFaultText(eProductValueFault fault, const SProductParameter* definition);

// Checks every value; on the first that does not fit, false and `error` holds the
// parameter's name (its number when it has none) and the reason.
bool CheckProductValues(const std::vector<SProductParameter>& definitions, const std::vector<SProductValue>& values,
                        std::string& error);

}  // namespace products
