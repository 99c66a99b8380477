/*
 * Converts JSON values between kinds, and copies and compares whole value trees. A concrete kind
 * overrides the TryGet* conversions it supports, and the base versions return false. The As*
 * getters, AsObject aside, call those and fall back to a default; the float and integer reads go
 * through the virtual double read, so a kind supplies that one alone. A failed read leaves the
 * caller's output untouched, which the fallbacks depend on. Duplicate and CompareEqual recurse
 * into nested arrays and objects.
 */
#include "Dom/JsonValue.h"
#include "Dom/JsonObject.h"
#include "JsonGlobals.h"
#include <cmath>
#include <cstdlib>
#include <limits>

// AsArray returns a reference to this, so it has to outlive the call rather than be a local.
const TArray<TSharedPtr<FJsonValue>> FJsonValue::EMPTY_ARRAY;
// Shared by every non-object value that is read as an object, as in the engine: valid, and empty.
const TSharedPtr<FJsonObject> FJsonValue::EMPTY_OBJECT(new FJsonObject());

namespace
{
	// Accepts the number when it lies in the type's range and rounds it half away from zero.
	template <typename IntType>
	bool TryConvertNumber(const FJsonValue& InValue, IntType& OutNumber)
	{
		double Double;
		if (!InValue.TryGetNumber(Double))
		{
			return false;
		}
		constexpr double Min = static_cast<double>(std::numeric_limits<IntType>::min());
		// For 64-bit types the maximum rounds up to the next power of two, which must stay out of range.
		constexpr bool bWide = sizeof(IntType) == sizeof(uint64);
		constexpr double Max = static_cast<double>(std::numeric_limits<IntType>::max());
		// The test comes before the cast because converting an out-of-range double to an integer
		// is undefined. NaN fails both comparisons and is refused.
		const bool bInRange = Double >= Min && (bWide ? Double < Max : Double <= Max);
		if (!bInRange)
		{
			return false;
		}
		// The range was checked on the unrounded number: for int8, 126.5 becomes 127, but 127.4 is
		// refused although it would round to 127.
		OutNumber = static_cast<IntType>(std::round(Double));
		return true;
	}
}

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		ErrorMessage(TEXT("Number"));
	}
	return Number;
}

FString FJsonValue::AsString() const
{
	FString String;
	if (!TryGetString(String))
	{
		ErrorMessage(TEXT("String"));
	}
	return String;
}

bool FJsonValue::AsBool() const
{
	bool Bool = false;
	if (!TryGetBool(Bool))
	{
		ErrorMessage(TEXT("Boolean"));
	}
	return Bool;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	// Preset to the shared empty array, so the dereference below is valid even when the read
	// fails.
	const TArray<TSharedPtr<FJsonValue>>* Array = &EMPTY_ARRAY;
	if (!TryGetArray(Array))
	{
		ErrorMessage(TEXT("Array"));
	}
	return *Array;
}

// Reached by the kinds that do not override it; FJsonValueObject returns its own pointer instead.
const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	ErrorMessage(TEXT("Object"));
	return EMPTY_OBJECT;
}

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Double;
	if (!TryGetNumber(Double))
	{
		return false;
	}
	OutNumber = static_cast<float>(Double);
	return true;
}

// The helper calls back into the double overload, which is virtual, so each integer type follows
// the conversion rules of the concrete kind.
bool FJsonValue::TryGetNumber(int8& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(int16& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(int32& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(int64& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(uint8& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(uint16& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(uint32& OutNumber) const { return TryConvertNumber(*this, OutNumber); }
bool FJsonValue::TryGetNumber(uint64& OutNumber) const { return TryConvertNumber(*this, OutNumber); }

TSharedPtr<FJsonValue> FJsonValue::Duplicate(const TSharedPtr<FJsonValue>& Src)
{
	// The explicit conversion to a pointer to const selects the other overload; passing Src as it
	// is would call this one again.
	return Duplicate(TSharedPtr<const FJsonValue>(Src));
}

TSharedPtr<FJsonValue> FJsonValue::Duplicate(const TSharedPtr<const FJsonValue>& Src)
{
	if (!Src.IsValid())
	{
		return nullptr;
	}
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (Src->TryGetArray(Array))
	{
		TArray<TSharedPtr<FJsonValue>> Copy;
		Copy.Reserve(Array->Num());
		for (const TSharedPtr<FJsonValue>& Element : *Array)
		{
			// A null element yields a null copy, so the indices stay the same.
			Copy.Add(Duplicate(Element));
		}
		return MakeShared<FJsonValueArray>(MoveTemp(Copy));
	}
	if (Src->TryGetObject(Object))
	{
		TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
		FJsonObject::Duplicate(*Object, Copy);
		return MakeShared<FJsonValueObject>(Copy);
	}
	// Has to precede the switch: this kind also has Type Number and would otherwise be copied as a
	// double, losing its exact text, such as the final zero of 1.10.
	if (const FJsonValueNumberString* NumberString = dynamic_cast<const FJsonValueNumberString*>(Src.Get()))
	{
		return MakeShared<FJsonValueNumberString>(NumberString->AsString());
	}
	switch (Src->Type)
	{
	// The copy holds TCHARs even when the source kept UTF-8 text.
	case EJson::String: return MakeShared<FJsonValueString>(Src->AsString());
	case EJson::Number: return MakeShared<FJsonValueNumber>(Src->AsNumber());
	case EJson::Boolean: return MakeShared<FJsonValueBoolean>(Src->AsBool());
	default: return MakeShared<FJsonValueNull>();
	}
}

bool FJsonValue::CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	// None and Null therefore differ here, although IsNull is true for both.
	if (Lhs.Type != Rhs.Type)
	{
		return false;
	}
	switch (Lhs.Type)
	{
	case EJson::None:
	case EJson::Null:
		return true;
	case EJson::String:
		return Lhs.AsString() == Rhs.AsString();
	case EJson::Number:
		// Compares doubles exactly, whichever way the numbers are stored: the text 1.00 equals the
		// number 1.
		return Lhs.AsNumber() == Rhs.AsNumber();
	case EJson::Boolean:
		return Lhs.AsBool() == Rhs.AsBool();
	case EJson::Array:
	{
		const TArray<TSharedPtr<FJsonValue>>& LhsArray = Lhs.AsArray();
		const TArray<TSharedPtr<FJsonValue>>& RhsArray = Rhs.AsArray();
		if (LhsArray.Num() != RhsArray.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < LhsArray.Num(); ++Index)
		{
			const TSharedPtr<FJsonValue>& LhsElement = LhsArray[Index];
			const TSharedPtr<FJsonValue>& RhsElement = RhsArray[Index];
			// Two null pointers match; a null pointer and a set one do not.
			if (LhsElement.IsValid() != RhsElement.IsValid() || (LhsElement.IsValid() && !CompareEqual(*LhsElement, *RhsElement)))
			{
				return false;
			}
		}
		return true;
	}
	case EJson::Object:
	{
		const TSharedPtr<FJsonObject>& LhsObject = Lhs.AsObject();
		const TSharedPtr<FJsonObject>& RhsObject = Rhs.AsObject();
		if (LhsObject.IsValid() != RhsObject.IsValid())
		{
			return false;
		}
		if (!LhsObject.IsValid())
		{
			return true;
		}
		// Names are unique within a map, so with equal counts, finding each left name on the right
		// proves that both sides have the same names. Member order plays no part.
		if (LhsObject->Values.Num() != RhsObject->Values.Num())
		{
			return false;
		}
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : LhsObject->Values)
		{
			const TSharedPtr<FJsonValue>* RhsValue = RhsObject->Values.Find(Member.Key);
			if (!RhsValue || Member.Value.IsValid() != RhsValue->IsValid()
				|| (Member.Value.IsValid() && !CompareEqual(*Member.Value, **RhsValue)))
			{
				return false;
			}
		}
		return true;
	}
	}
	return false;
}

// Only logs, at Verbose level; the calling getter still returns its default.
void FJsonValue::ErrorMessage(const FString& InType) const
{
	UE_LOG(LogJson, Verbose, TEXT("Json Value of type '%s' used as a '%s'."), *GetType(), *InType);
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	// The 0 asks for no minimum of decimals, so 20.0 reads as "20".
	OutString = FString::SanitizeFloat(Value, 0);
	return true;
}

bool FJsonValueNumberString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueNumberString::TryGetNumber(double& OutNumber) const
{
	const FTCHARToUTF8 Text(*Value, Value.Len());
	char* End = nullptr;
	const double Parsed = std::strtod(Text.Get(), &End);
	// The whole text must be consumed: "12abc" stops after 12 and fails. Empty text needs its own
	// test, as its start is also its end. The finite test refuses "inf", "nan" and overflow such
	// as 1e999.
	if (Text.Length() == 0 || End != Text.Get() + Text.Length() || !std::isfinite(Parsed))
	{
		return false;
	}
	OutNumber = Parsed;
	return true;
}

bool FJsonValueNumberString::TryGetBool(bool& OutBool) const
{
	double Number;
	if (!TryGetNumber(Number))
	{
		return false;
	}
	OutBool = Number != 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? TEXT("true") : TEXT("false");
	return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	// Hands out a pointer to the member itself, valid only while this value lives and holds its
	// array.
	OutArray = &Value;
	return true;
}

// The non-const form lets the caller change the stored array in place.
bool FJsonValueArray::TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray)
{
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(TSharedPtr<FJsonObject>*& OutObject)
{
	OutObject = &Value;
	return true;
}

// May be a null pointer if the value was built from one, unlike the base version's empty object.
const TSharedPtr<FJsonObject>& FJsonValueObject::AsObject() const
{
	return Value;
}
