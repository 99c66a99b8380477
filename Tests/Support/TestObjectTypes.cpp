/*
 * Builds the reflection data of the test enums, struct and classes by hand, tying each property
 * name to a C++ member through AddNativeProperty. UTestObject covers a broad range of members,
 * with Count flagged as editable and Scratch as transient, and UTestDerivedObject adds one
 * property on top of it. UTestPlainObject mixes ordinary properties with CPF_NonTransactional
 * ones, as a whole member and as a single bit. Its bits go through a setter macro because C++
 * cannot form a pointer to a bit-field member.
 */
#include "TestObjectTypes.h"

using UE::CoreUObject::AddNativeProperty;

// The names and numbers are written out here apart from the C++ enums, so a changed enumerator
// must be changed in both places; "Running", for example, is registered as 2. ETestLegacy is the
// namespaced form: its C++ type is ETestLegacy::Type, but it is registered as "ETestLegacy".
IMPLEMENT_INTRINSIC_ENUM(ETestMode, TEXT("/Script/OrlixTests"), "ETestMode", UEnum::ECppForm::EnumClass,
	{{TEXT("Idle"), 0}, {TEXT("Walking"), 1}, {TEXT("Running"), 2}})
IMPLEMENT_INTRINSIC_ENUM(ETestLegacy::Type, TEXT("/Script/OrlixTests"), "ETestLegacy", UEnum::ECppForm::Namespaced,
	{{TEXT("TL_First"), 0}, {TEXT("TL_Second"), 1}})

IMPLEMENT_INTRINSIC_STRUCT(FTestInner, TEXT("/Script/OrlixTests"), {
	AddNativeProperty(Struct, TEXT("Label"), &FTestInner::Label);
	AddNativeProperty(Struct, TEXT("Numbers"), &FTestInner::Numbers);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UTestObject, UObject, {
	AddNativeProperty(Class, TEXT("Count"), &UTestObject::Count, CPF_Edit);
	AddNativeProperty(Class, TEXT("Ratio"), &UTestObject::Ratio);
	AddNativeProperty(Class, TEXT("bEnabled"), &UTestObject::bEnabled);
	AddNativeProperty(Class, TEXT("Tag"), &UTestObject::Tag);
	AddNativeProperty(Class, TEXT("Label"), &UTestObject::Label);
	AddNativeProperty(Class, TEXT("Title"), &UTestObject::Title);
	AddNativeProperty(Class, TEXT("Location"), &UTestObject::Location);
	AddNativeProperty(Class, TEXT("Tint"), &UTestObject::Tint);
	AddNativeProperty(Class, TEXT("Mode"), &UTestObject::Mode);
	AddNativeProperty(Class, TEXT("Legacy"), &UTestObject::Legacy);
	AddNativeProperty(Class, TEXT("Target"), &UTestObject::Target);
	AddNativeProperty(Class, TEXT("Children"), &UTestObject::Children);
	AddNativeProperty(Class, TEXT("ClassRef"), &UTestObject::ClassRef);
	AddNativeProperty(Class, TEXT("Words"), &UTestObject::Words);
	AddNativeProperty(Class, TEXT("Names"), &UTestObject::Names);
	AddNativeProperty(Class, TEXT("Scores"), &UTestObject::Scores);
	AddNativeProperty(Class, TEXT("Inner"), &UTestObject::Inner);
	AddNativeProperty(Class, TEXT("Fixed"), &UTestObject::Fixed);
	AddNativeProperty(Class, TEXT("Scratch"), &UTestObject::Scratch, CPF_Transient);
	Class->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UTestDerivedObject, UTestObject, {
	AddNativeProperty(Class, TEXT("Extra"), &UTestDerivedObject::Extra);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UTestPlainObject, UObject, {
	AddNativeProperty(Class, TEXT("First"), &UTestPlainObject::First);
	AddNativeProperty(Class, TEXT("Unrecorded"), &UTestPlainObject::Unrecorded, CPF_NonTransactional);
	AddNativeProperty(Class, TEXT("Second"), &UTestPlainObject::Second);
	UE::CoreUObject::AddNativeBitfieldProperty<UTestPlainObject>(Class, TEXT("bRecordedBit"), ORLIX_NATIVE_BITFIELD_SETTER(UTestPlainObject, bRecordedBit));
	UE::CoreUObject::AddNativeBitfieldProperty<UTestPlainObject>(Class, TEXT("bUnrecordedBit"), ORLIX_NATIVE_BITFIELD_SETTER(UTestPlainObject, bUnrecordedBit),
		CPF_NonTransactional);
	AddNativeProperty(Class, TEXT("Mode"), &UTestPlainObject::Mode);
	AddNativeProperty(Class, TEXT("Wide"), &UTestPlainObject::Wide);
	AddNativeProperty(Class, TEXT("Target"), &UTestPlainObject::Target);
	AddNativeProperty(Class, TEXT("Fixed"), &UTestPlainObject::Fixed);
})
