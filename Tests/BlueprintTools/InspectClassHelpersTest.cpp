/*
 * Checks the type strings that PropertyToPinType gives for properties, in two tables. The first
 * looks members up by name on a reflected class, so those properties come with the setup the
 * engine gave them. The second builds property objects by hand, which makes it possible to leave
 * the class null or to pass no property. Both loops put the row's reason into the failure trace,
 * so a failing string can be tied to its row.
 */
#include "BlueprintTools/OrlixAIInspectClassHelpers.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/Interface.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// The pin-type strings of reflected properties: one row per kind, in the order kinds are told apart.
TEST(InspectClassHelpersTest, EveryPropertyKindHasItsPinTypeString)
{
	// FClassProperty derives from FObjectProperty, so ClassRef guards the order of the type
	// checks: an object check placed first would catch it and give object:Class instead of
	// class:Object. Container rows show that the element strings are nested, so a name key and an
	// int value give map<name, int>.
	const struct
	{
		const TCHAR* Property;
		const TCHAR* Expected;
		const TCHAR* Reason;
	} Reflected[] = {
		{TEXT("bEnabled"), TEXT("bool"), TEXT("bool")},
		{TEXT("Legacy"), TEXT("byte"), TEXT("a byte holding an enumeration is a byte")},
		{TEXT("Count"), TEXT("int"), TEXT("32-bit integer")},
		{TEXT("Ratio"), TEXT("float"), TEXT("single precision")},
		{TEXT("Label"), TEXT("string"), TEXT("string")},
		{TEXT("Tag"), TEXT("name"), TEXT("name")},
		{TEXT("Title"), TEXT("text"), TEXT("text")},
		{TEXT("ClassRef"), TEXT("class:Object"), TEXT("a class reference names its meta class, before the object row")},
		{TEXT("Target"), TEXT("object:Object"), TEXT("object reference")},
		{TEXT("Location"), TEXT("struct:Vector"), TEXT("structure")},
		{TEXT("Inner"), TEXT("struct:TestInner"), TEXT("a structure of the test module")},
		{TEXT("Mode"), TEXT("enum:ETestMode"), TEXT("enumeration property")},
		{TEXT("Children"), TEXT("array<object:Object>"), TEXT("array")},
		{TEXT("Words"), TEXT("array<string>"), TEXT("array of strings")},
		{TEXT("Names"), TEXT("set<name>"), TEXT("set")},
		{TEXT("Scores"), TEXT("map<name, int>"), TEXT("map, comma and one blank")},
	};
	for (const auto& Case : Reflected)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const FProperty* Property = UTestObject::StaticClass()->FindPropertyByName(Case.Property);
		// A null property yields "unknown", as the second table expects, so without this stop a
		// misspelt or removed member would look like a wrong type string.
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(InspectClassHelpers::PropertyToPinType(Property), Case.Expected);
	}
	// Extra stands outside the table because the loop looks every name up on UTestObject, while
	// this one is looked up on UTestDerivedObject.
	EXPECT_EQ(InspectClassHelpers::PropertyToPinType(UTestDerivedObject::StaticClass()->FindPropertyByName(TEXT("Extra"))), TEXT("double"));

	// These properties have no owner and live on the stack. The table below stores their
	// addresses, so they must be declared before it and outlive its loop.
	const FInt64Property Int64(nullptr, TEXT("Big"), RF_NoFlags, 0, CPF_None);
	const FSoftObjectProperty Soft(nullptr, TEXT("Soft"), RF_NoFlags, 0, CPF_None, UTestObject::StaticClass());
	const FSoftObjectProperty SoftWithoutClass(nullptr, TEXT("Loose"), RF_NoFlags, 0, CPF_None, nullptr);
	// UTestObject is passed here, yet the row expects softobject:Class. A hard class reference
	// names its meta class, a soft one does not.
	const FSoftClassProperty SoftClass(nullptr, TEXT("SoftClass"), RF_NoFlags, 0, CPF_None, UTestObject::StaticClass());
	const FObjectProperty ObjectWithoutClass(nullptr, TEXT("Anything"), RF_NoFlags, 0, CPF_None, nullptr);
	const FInt8Property Int8(nullptr, TEXT("Small"), RF_NoFlags, 0, CPF_None);
	const FUInt16Property UInt16(nullptr, TEXT("Short"), RF_NoFlags, 0, CPF_None);
	const FUInt32Property UInt32(nullptr, TEXT("Unsigned"), RF_NoFlags, 0, CPF_None);
	const FUInt64Property UInt64(nullptr, TEXT("Huge"), RF_NoFlags, 0, CPF_None);
	const FWeakObjectProperty Weak(nullptr, TEXT("Weak"), RF_NoFlags, 0, CPF_None, UTestObject::StaticClass());
	const FDelegateProperty Delegate(nullptr, TEXT("OnDone"), RF_NoFlags, 0, CPF_None, nullptr);
	const FMulticastInlineDelegateProperty Inline(nullptr, TEXT("OnChanged"), RF_NoFlags, 0, CPF_None, nullptr);
	const FMulticastSparseDelegateProperty Sparse(nullptr, TEXT("OnHit"), RF_NoFlags, 0, CPF_None, nullptr);
	const FInterfaceProperty Interface(nullptr, TEXT("Handler"), RF_NoFlags, 0, CPF_None, UInterface::StaticClass());
	const FInterfaceProperty InterfaceWithoutClass(nullptr, TEXT("Anything"), RF_NoFlags, 0, CPF_None, nullptr);
	// With a class the string is the kind, a colon and the class name; with a null class it is the
	// kind alone, without a colon. Kinds that have no pin type of their own give "unknown" rather
	// than the nearest match, so an unsigned 32-bit integer does not become int.
	const struct
	{
		const FProperty* Property;
		const TCHAR* Expected;
		const TCHAR* Reason;
	} Made[] = {
		{nullptr, TEXT("unknown"), TEXT("no property")},
		{&Int64, TEXT("int64"), TEXT("64-bit integer")},
		{&Soft, TEXT("softobject:TestObject"), TEXT("soft object reference")},
		{&SoftWithoutClass, TEXT("softobject"), TEXT("soft object reference without a class")},
		{&SoftClass, TEXT("softobject:Class"), TEXT("a soft class reference refers to the class type itself")},
		{&ObjectWithoutClass, TEXT("object"), TEXT("object reference without a class")},
		{&Int8, TEXT("unknown"), TEXT("8-bit signed")},
		{&UInt16, TEXT("unknown"), TEXT("unsigned 16-bit")},
		{&UInt32, TEXT("unknown"), TEXT("unsigned 32-bit")},
		{&UInt64, TEXT("unknown"), TEXT("unsigned 64-bit")},
		{&Weak, TEXT("unknown"), TEXT("weak object reference")},
		{&Delegate, TEXT("delegate"), TEXT("single-cast delegate")},
		{&Inline, TEXT("multicast_delegate"), TEXT("inline multicast delegate")},
		{&Sparse, TEXT("multicast_delegate"), TEXT("sparse multicast delegate")},
		{&Interface, TEXT("interface:Interface"), TEXT("interface")},
		{&InterfaceWithoutClass, TEXT("interface"), TEXT("interface without a class")},
	};
	for (const auto& Case : Made)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		EXPECT_EQ(InspectClassHelpers::PropertyToPinType(Case.Property), Case.Expected);
	}
}
