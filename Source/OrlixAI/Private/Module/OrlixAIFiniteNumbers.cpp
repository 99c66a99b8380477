/*
 * Checks numbers before they are stored in float or int32 properties, whether they arrive as JSON
 * fields or as property text. JSON values are read as doubles and tested in that type before any
 * narrowing. Property text is first imported into a temporary value of the property's own type,
 * which is then inspected for finiteness or against the property's clamp metadata. Failures come
 * back as false or as message text, and nothing here writes to a live object.
 */
#include "OrlixAIFiniteNumbers.h"

#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/UnrealMemory.h"
#include "Templates/Function.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/UnrealType.h"
#include <cfloat>

namespace OrlixAIFiniteNumbers
{
	bool FitsFloat(double Value)
	{
		// Compared in double: narrowing first would turn an out-of-range value into infinity, or worse.
		return FMath::IsFinite(Value) && FMath::Abs(Value) <= static_cast<double>(FLT_MAX);
	}

	bool FitsFloat(std::initializer_list<double> Values)
	{
		for (const double Value : Values)
		{
			if (!FitsFloat(Value))
			{
				return false;
			}
		}
		return true;
	}

	bool IsWholeInt32(double Value)
	{
		// Compared in double, where both ends of the int32 range are exact; NaN fails every comparison.
		return Value >= static_cast<double>(MIN_int32) && Value <= static_cast<double>(MAX_int32) && FMath::FloorToDouble(Value) == Value;
	}

	bool ReadInt32Field(const FJsonObject& Object, const TCHAR* Field, int32& OutValue, FString& OutMessage)
	{
		const TSharedPtr<FJsonValue> Value = Object.TryGetField(Field);
		// A missing or null field is a success that leaves OutValue alone, so the caller's default
		// stands.
		if (!Value.IsValid() || Value->IsNull())
		{
			return true;
		}
		double Number = 0.0;
		// The type test matters because a JSON boolean would also convert, as 1 or 0.
		const bool bNumeric = Value->Type == EJson::Number || Value->Type == EJson::String;
		if (!bNumeric || !Value->TryGetNumber(Number) || !IsWholeInt32(Number))
		{
			OutMessage = OutOfIntRangeMessage(Field);
			return false;
		}
		OutValue = static_cast<int32>(Number);
		return true;
	}

	// Looks at the object's direct fields only; nested objects and arrays are passed over. A
	// numeric field not named in FloatFields is taken to be bound for an int32.
	bool NumberFieldsAreStorable(const FJsonObject& Object, std::initializer_list<const TCHAR*> FloatFields, FString& OutMessage)
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object.Values)
		{
			double Number = 0.0;
			const bool bNumeric = Field.Value.IsValid() && (Field.Value->Type == EJson::Number || Field.Value->Type == EJson::String);
			// Text that is not a number, such as a name, is no concern of this check.
			if (!bNumeric || !Field.Value->TryGetNumber(Number))
			{
				continue;
			}
			// Field names are matched as the object's own lookups match them, without regard to case.
			bool bFloat = false;
			for (const TCHAR* FloatField : FloatFields)
			{
				bFloat = bFloat || Field.Key.Equals(FloatField, ESearchCase::IgnoreCase);
			}
			if (bFloat ? !FitsFloat(Number) : !FMath::IsFinite(Number))
			{
				OutMessage = NonFiniteMessage(Field.Key);
				return false;
			}
			// A string of digits is read by truncation, so only a JSON number is held to having no fraction; both are
			// compared in double, where both ends of the int32 range are exact.
			const bool bWhole = Field.Value->Type == EJson::Number ? IsWholeInt32(Number)
																   : Number >= static_cast<double>(MIN_int32) && Number <= static_cast<double>(MAX_int32);
			// For a field outside FloatFields, the JSON number 2.5 is refused while the string
			// "2.5" passes, and 3000000000 is refused in either form.
			if (!bFloat && !bWhole)
			{
				OutMessage = OutOfIntRangeMessage(Field.Key);
				return false;
			}
		}
		return true;
	}

	// Value points at the first element of the property, and fixed-size arrays are walked by
	// ArrayDim. Structs and dynamic arrays are searched recursively; a property of another kind, a
	// map or set included, counts as finite without being searched.
	bool IsValueFinite(const FProperty& Property, const void* Value)
	{
		for (int32 Index = 0; Index < Property.ArrayDim; ++Index)
		{
			const uint8* Element = static_cast<const uint8*>(Value) + Index * Property.GetElementSize();
			if (const FNumericProperty* Numeric = CastField<FNumericProperty>(&Property))
			{
				if (Numeric->IsFloatingPoint() && !FMath::IsFinite(Numeric->GetFloatingPointPropertyValue(Element)))
				{
					return false;
				}
			}
			else if (const FStructProperty* Struct = CastField<FStructProperty>(&Property))
			{
				for (TFieldIterator<FProperty> Member(Struct->Struct); Member; ++Member)
				{
					// This passes the address of the member's first element; the recursive call
					// steps through the rest if the member is itself a fixed-size array.
					if (!IsValueFinite(**Member, Member->ContainerPtrToValuePtr<void>(Element)))
					{
						return false;
					}
				}
			}
			else if (const FArrayProperty* Array = CastField<FArrayProperty>(&Property))
			{
				FScriptArrayHelper Elements(Array, Element);
				for (int32 Item = 0; Item < Elements.Num(); ++Item)
				{
					if (!IsValueFinite(*Array->Inner, Elements.GetRawPtr(Item)))
					{
						return false;
					}
				}
			}
		}
		return true;
	}

	/** Imports Text into a scratch value of Property: whether the import read it, and Inspect's verdict on the value when it did. */
	static bool ImportIntoScratch(const FProperty& Property, const FString& Text, UObject* Owner, TFunctionRef<bool(const void*)> Inspect)
	{
		// The value must be initialized before the import and destroyed before its memory is
		// freed, since strings and arrays inside it own allocations. The size is kept at 1 or more
		// so that there is always a block to allocate.
		void* Scratch = FMemory::Malloc(FMath::Max(Property.GetSize(), 1), Property.GetMinAlignment());
		Property.InitializeValue(Scratch);
		FStringOutputDevice Errors;
		// The import returns null when it cannot read the text, and Inspect is then skipped.
		// Errors receives the import's complaints, and its text is not passed on.
		const bool bRead = Property.ImportText_Direct(*Text, Scratch, Owner, PPF_None, &Errors) != nullptr && Inspect(Scratch);
		Property.DestroyValue(Scratch);
		FMemory::Free(Scratch);
		return bRead;
	}

	// Text that cannot be imported also gives true, because the lambda that could clear bFinite
	// never runs. IsTextReadable answers that separate question.
	bool IsImportedTextFinite(const FProperty& Property, const FString& Text, UObject* Owner)
	{
		bool bFinite = true;
		ImportIntoScratch(Property, Text, Owner, [&Property, &bFinite](const void* Value) {
			bFinite = IsValueFinite(Property, Value);
			return true;
		});
		return bFinite;
	}

	bool IsTextReadable(const FProperty& Property, const FString& Text, UObject* Owner)
	{
		return ImportIntoScratch(Property, Text, Owner, [](const void*) { return true; });
	}

	// An empty result means there is no objection: the value is in range, the property has no
	// numeric range, or the text could not be read. With a ClampMin of "0", the text "-1" gives
	// "must be at least 0".
	FString WhyOutsideClampRange(const FProperty& Property, const FString& Text, UObject* Owner)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(&Property);
		const bool bRanged = Numeric && (Property.HasMetaData(TEXT("ClampMin")) || Property.HasMetaData(TEXT("ClampMax")));
		FString Why;
		if (!bRanged)
		{
			return Why;
		}
		ImportIntoScratch(Property, Text, Owner, [Numeric, &Property, &Why](const void* Value) {
			const double Number = Numeric->IsInteger() ? static_cast<double>(Numeric->GetSignedIntPropertyValue(Value)) : Numeric->GetFloatingPointPropertyValue(Value);
			const FString& Min = Property.GetMetaData(TEXT("ClampMin"));
			const FString& Max = Property.GetMetaData(TEXT("ClampMax"));
			// An empty bound was not declared and is skipped. Both ends are inclusive, so a value
			// equal to a bound passes.
			if (!Min.IsEmpty() && Number < FCString::Atod(*Min))
			{
				Why = FString::Printf(TEXT("'%s' must be at least %s"), *Property.GetName(), *Min);
			}
			else if (!Max.IsEmpty() && Number > FCString::Atod(*Max))
			{
				Why = FString::Printf(TEXT("'%s' must be at most %s"), *Property.GetName(), *Max);
			}
			return true;
		});
		return Why;
	}

	FString NonFiniteMessage(const FString& What)
	{
		return FString::Printf(TEXT("'%s' must be a finite number within the float range (about \u00B13.4e38)"), *What);
	}

	FString OutOfIntRangeMessage(const FString& What)
	{
		return FString::Printf(TEXT("'%s' must be a whole number from %d to %d"), *What, MIN_int32, MAX_int32);
	}
}
