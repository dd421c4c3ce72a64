/*
 * Adds a function through AddWith, whose initialiser runs before storing and takes the place of
 * the policy's OnAdd.
 */
#include "engine/model/FunctionDetails.h"

namespace fendrake {

FunctionDetailPtr FunctionDetails::Add(TextView keyName, TextView description) {
  return AddWith(keyName, [&](FunctionDetail& function, const Text&) {
    function.Description = NormaliseDescription(description);
    function.CaseSensitive = CaseSensitive();
  });
}

}  // namespace fendrake
