#pragma once

#include "CoreMinimal.h"
#include <initializer_list>

class FJsonObject;
class FProperty;
class UObject;

/**
 * The one check every tool runs on a number before it stores it: infinity and NaN corrupt what they reach (a
 * material shows nothing, a saved asset reads back wrong), and a finite double past the float range turns into
 * infinity the moment a single-precision property takes it; a number past the int32 range, or with a fraction, in a
 * whole-number field would be cut to something the caller did not ask for. A refused number changes nothing; the
 * calling tool answers with its own invalid-value code and the message.
 */
namespace OrlixAIFiniteNumbers
{
	/** Whether Value is finite and stays finite in single precision. */
	ORLIXAI_API bool FitsFloat(double Value);
	/** Whether every one of Values fits a float (the components of one vector, colour or margin). */
	ORLIXAI_API bool FitsFloat(std::initializer_list<double> Values);

	/** Whether Value is a whole number within the int32 range. */
	ORLIXAI_API bool IsWholeInt32(double Value);

	/**
	 * Reads the whole-number field Field of Object into OutValue: true when the field is absent (OutValue keeps its
	 * default) or a number (or a string of one, as the JSON readers take it) that is whole and within the int32
	 * range; false with the reply message in OutMessage otherwise, OutValue unchanged.
	 */
	ORLIXAI_API bool ReadInt32Field(const FJsonObject& Object, const TCHAR* Field, int32& OutValue, FString& OutMessage);

	/**
	 * Whether every field of Object that reads as a number (a JSON number, or a string of digits as the JSON
	 * readers take it) can be stored: each of FloatFields must fit a float; every other one is a whole-number field
	 * and must lie in the int32 range, where a reader would otherwise cut it to the nearest end, and a JSON number
	 * there must have no fraction. Otherwise false, with the reply message for the first offending field in
	 * OutMessage.
	 */
	ORLIXAI_API bool NumberFieldsAreStorable(const FJsonObject& Object, std::initializer_list<const TCHAR*> FloatFields, FString& OutMessage);

	/** "'<What>' must be a whole number from -2147483648 to 2147483647". */
	ORLIXAI_API FString OutOfIntRangeMessage(const FString& What);

	/** Whether the value of Property at Value holds only finite floating-point numbers, in members and elements too. */
	ORLIXAI_API bool IsValueFinite(const FProperty& Property, const void* Value);

	/**
	 * Whether Text, read by the property's text import, would hold only finite numbers. Tried on a scratch value,
	 * so nothing changes; text the import cannot read is not this check's concern and passes.
	 */
	ORLIXAI_API bool IsImportedTextFinite(const FProperty& Property, const FString& Text, UObject* Owner);

	/**
	 * Whether the property's text import reads Text at all. Tried on a scratch value, so a tool can refuse text the
	 * import would fail on, and may have half-written, before it changes anything.
	 */
	ORLIXAI_API bool IsTextReadable(const FProperty& Property, const FString& Text, UObject* Owner);

	/**
	 * Why Text, read by the numeric property's text import, lies outside the property's ClampMin..ClampMax (the
	 * range the editor's details panel holds it to, and which a class may force on the value when it is edited or
	 * loaded); empty when it lies within, when the property has no such range, or when the text does not read.
	 * Tried on a scratch value.
	 */
	ORLIXAI_API FString WhyOutsideClampRange(const FProperty& Property, const FString& Text, UObject* Owner);

	/** "'<What>' must be a finite number within the float range (about ±3.4e38)". */
	ORLIXAI_API FString NonFiniteMessage(const FString& What);
}
