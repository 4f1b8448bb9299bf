// foundation/json/orv_json.h - a thin layer over nlohmann-json: members read
// by name with null-safe defaults, and wrappers that own what they hand out
// (freeing one wrapper frees every wrapper obtained through it).
//
// Text is UTF-8 in and out; the "ANSI" conversions of the original layer are
// the identity here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/base/exceptions.h"

namespace orv {

// Member order is kept as read.
using TJSONValue = nlohmann::ordered_json;

// Text that is not JSON, or nested deeper than we accept.
class EJSONParserError : public Exception {
 public:
  using Exception::Exception;
};

// A number written in the general format with 15 significant digits and
// '.', whatever the process locale ("0.1", "1E20", "1.5E-7").
class TJSONFloat4Number {
 public:
  explicit TJSONFloat4Number(double AValue) : Value(AValue) {}
  double Value;
  std::string GetAsString() const;
};

class TOrvJSON {
 public:
  TOrvJSON() = default;
  TOrvJSON(const TOrvJSON&) = delete;
  TOrvJSON& operator=(const TOrvJSON&) = delete;
  virtual ~TOrvJSON() = default;
  virtual std::string ToJSON() const = 0;

 protected:
  // Frees the handed-out wrappers from the last to the first.
  void LiberarEntregues();
  std::vector<std::unique_ptr<TOrvJSON>> FEntregues;
};

class TOrvJSONObject : public TOrvJSON {
 public:
  // Wraps without owning. A null or non-object value reads as no members.
  explicit TOrvJSONObject(TJSONValue* AJSONObject);
  ~TOrvJSONObject() override;

  // TOrvJSONValueAs::AsString of the first member of that name (exact case);
  // empty when missing or null.
  std::string GetAsString(const std::string& AName) const;
  // The member as an integer; 0 when missing or null. EConvertError for a
  // member that is not a number (a text must hold a whole number).
  int32_t IntegerByName(const std::string& AName) const;
  // A wrapper over the member, owned by this one; nullptr when the member is
  // missing, null or not an object.
  TOrvJSONObject* ChildObjectByName(const std::string& AName);

  std::string ToJSON() const override;

 private:
  friend class TOrvJSONArray;
  explicit TOrvJSONObject(std::unique_ptr<TJSONValue> APropria);
  const TJSONValue* Membro(const std::string& AName) const;

  TJSONValue* FJSON = nullptr;
  std::unique_ptr<TJSONValue> FPropria;  // set when the wrapped value is ours
};

class TOrvJSONArray : public TOrvJSON {
 public:
  // Owns a new empty array.
  TOrvJSONArray();
  // Wraps without owning; nullptr behaves as the constructor above.
  // EInvalidCast when the value is not an array.
  explicit TOrvJSONArray(TJSONValue* AJSONArray);
  ~TOrvJSONArray() override;

  // Parses the text, which must be an array: EJSONParserError for text that
  // is not JSON, EInvalidCast for JSON that is not an array.
  static std::unique_ptr<TOrvJSONArray> FromJSONText(const std::string& AJSONText);

  int32_t ItemCount() const;
  // A new wrapper over a copy of item AIndex (from 0), owned by this array:
  // the same item twice gives two distinct copies. EInvalidCast when the item
  // is not an object, EListError when the index is out of range.
  TOrvJSONObject& ObjectAtIndex(int32_t AIndex);

  std::string ToJSON() const override;

 private:
  TJSONValue* FJSON = nullptr;
  std::unique_ptr<TJSONValue> FPropria;
};

class TOrvJSONValueAs {
 public:
  // Empty for nullptr or null; a text as it is; numbers in their JSON form
  // (floats by TJSONFloat4Number); "True"/"False". EConvertError for an
  // object or array.
  static std::string AsString(const TJSONValue* AValue);
  // 0 for nullptr or null; floats rounded half to even; a text holding a
  // whole number; 1/0 for booleans. EConvertError otherwise.
  static int32_t AsInteger(const TJSONValue* AValue);
};

}  // namespace orv
