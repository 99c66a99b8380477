/*
 * Tests the reflected properties for inline multicast, sparse multicast and single delegates and
 * for interface references. The types come from a text catalogue loaded once per process, and each
 * test gets the holder class from it and finds properties and functions by name. From there the
 * tests cover the cast flags, the signature functions and their matching, and the text import and
 * export of values. Objects are made in temporary packages under fixed names, because the text
 * forms refer to targets and owners by name.
 */
#include "LogCapture.h"
#include "Containers/UnrealString.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "Templates/Casts.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace UE::CoreUObject::Private
{
	// Declared by hand because the test calls it directly; the declaration must stay the same as
	// the definition or the link fails.
	bool LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName);
}

namespace
{
	// Delegate types and a class holding one property of each delegate kind and an interface reference.
	const TCHAR* const DelegateCatalogue = TEXT(R"(
Package /Script/OrlixTests
Delegate TestSignal Multicast
  Param Amount int
End
Delegate TestSparseSignal Sparse Owner=TestDelegateHolder Member=OnSparse
  Param Amount int
  Ref Hit struct:Vector Flags=ConstParm
End
Delegate TestCallback Single
  Param Amount int
End
Class TestUsable : Interface Flags=Interface,Abstract
End
Class TestDelegateHolder : TestObject
  Property OnSignal multicastdelegate:TestSignal Flags=BlueprintAssignable
  Property OnSparse sparsedelegate:TestSparseSignal Flags=BlueprintAssignable
  Property Callback delegate:TestCallback
  Property Usable interface:TestUsable
  Function HandleAmount Flags=BlueprintCallable,Public
    Param Amount int
  End
  Function HandleName Flags=BlueprintCallable,Public
    Param Amount name
  End
  Function HandleNothing Flags=BlueprintCallable,Public
  End
  Function HandleHit Flags=BlueprintCallable,Public
    Param Amount int
    Ref Hit struct:Vector Flags=ConstParm
  End
  Function HandleHitToChange Flags=BlueprintCallable,Public
    Param Amount int
    Ref Hit struct:Vector
  End
  Function HandleHitCopy Flags=BlueprintCallable,Public
    Param Amount int
    Param Hit struct:Vector Flags=ConstParm
  End
End
)");

	// Each test calls this first, in whatever order they run. It returns null if the holder class
	// is not found, so callers assert on the result before using it.
	UClass* LoadDelegateCatalogue()
	{
		// A static, so the catalogue is loaded on the first call only and later calls check the
		// remembered result.
		static bool bLoaded = UE::CoreUObject::Private::LoadNativeTypeCatalogueText(DelegateCatalogue, TEXT("DelegateCatalogue"));
		EXPECT_TRUE(bLoaded);
		UClass* Holder = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestDelegateHolder"));
		UClass* Usable = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestUsable"));
		// The catalogue text does not say that the holder implements TestUsable, so the link is
		// made here. The ImplementsInterface test keeps later calls from adding it again.
		if (Holder && Usable && !Holder->ImplementsInterface(Usable))
		{
			Holder->Interfaces.Add(FImplementedInterface(Usable, 0, false));
		}
		return Holder;
	}

	// The lookup covers inherited properties too: Count and ClassRef, used below, are not in the
	// holder's own catalogue entry. A wrong name stops at the check, so callers use the result
	// without testing it.
	FProperty* PropertyOf(const UClass* Class, const TCHAR* Name)
	{
		FProperty* Property = Class->FindPropertyByName(FName(Name));
		check(Property);
		return Property;
	}

	FString ExportOf(UObject* Object, const TCHAR* Name)
	{
		FString Text;
		// No default value is passed, so there is nothing to compare the value with. The object is
		// both the container that is read and the owner of the value.
		PropertyOf(Object->GetClass(), Name)->ExportTextItem_InContainer(Text, Object, nullptr, Object, PPF_None);
		return Text;
	}
}

TEST(DelegateProperty, EachKindCarriesItsOwnCastFlagAndThoseOfItsBases)
{
	UClass* Holder = LoadDelegateCatalogue();
	ASSERT_NE(Holder, nullptr);
	struct FCase
	{
		const TCHAR* Property;
		// May combine several flags. The checks ask for any of them, so the Count case passes if
		// either the int or the numeric flag is there.
		uint64 Flag;
		bool bExpected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("OnSignal"), CASTCLASS_FMulticastInlineDelegateProperty, true, "a multicast property keeps its list inline"},
		{TEXT("OnSignal"), CASTCLASS_FMulticastDelegateProperty, true, "inline is a multicast kind"},
		{TEXT("OnSignal"), CASTCLASS_FMulticastSparseDelegateProperty, false, "inline is not sparse"},
		{TEXT("OnSparse"), CASTCLASS_FMulticastSparseDelegateProperty, true, "a sparse property"},
		{TEXT("OnSparse"), CASTCLASS_FMulticastDelegateProperty, true, "sparse is a multicast kind"},
		{TEXT("OnSparse"), CASTCLASS_FProperty, true, "every kind is a property"},
		{TEXT("Callback"), CASTCLASS_FDelegateProperty, true, "a single-cast delegate"},
		{TEXT("Callback"), CASTCLASS_FMulticastDelegateProperty, false, "single-cast is not multicast"},
		{TEXT("Usable"), CASTCLASS_FInterfaceProperty, true, "an interface reference"},
		{TEXT("Usable"), CASTCLASS_FObjectPropertyBase, false, "an interface reference is not an object property kind"},
		{TEXT("Count"), CASTCLASS_FIntProperty | CASTCLASS_FNumericProperty, true, "the older kinds carry flags too"},
		{TEXT("ClassRef"), CASTCLASS_FObjectProperty, true, "a class reference is an object property"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FProperty* Property = PropertyOf(Holder, Case.Property);
		EXPECT_EQ(Property->HasAnyCastFlags(Case.Flag), Case.bExpected);
		// The flags can be asked of the property or of its field class, and both must give the
		// same answer.
		EXPECT_EQ(Property->GetClass()->HasAnyCastFlags(Case.Flag), Case.bExpected);
	}
	// An exact comparison, unlike the ones in the loop: it also fails if the class carries a flag
	// beyond its own and those of its bases.
	EXPECT_EQ(FMulticastSparseDelegateProperty::StaticClass()->GetCastFlags(),
		uint64(CASTCLASS_FMulticastSparseDelegateProperty | CASTCLASS_FMulticastDelegateProperty | CASTCLASS_FProperty));
	// CastField accepts a base kind as well as the exact one, so a sparse property passes as
	// multicast but gives null as a single delegate.
	EXPECT_NE(CastField<FMulticastDelegateProperty>(PropertyOf(Holder, TEXT("OnSparse"))), nullptr);
	EXPECT_EQ(CastField<FDelegateProperty>(PropertyOf(Holder, TEXT("OnSparse"))), nullptr);
}

TEST(DelegateProperty, SignaturesAreDelegateFunctionsNamedAfterTheirType)
{
	UClass* Holder = LoadDelegateCatalogue();
	ASSERT_NE(Holder, nullptr);
	const FMulticastDelegateProperty* Sparse = CastField<FMulticastDelegateProperty>(PropertyOf(Holder, TEXT("OnSparse")));
	ASSERT_NE(Sparse, nullptr);
	// SignatureFunction is held as a more general function type. The cast succeeds only for a
	// sparse signature, which adds the owning class and the member name.
	const USparseDelegateFunction* Signature = Cast<USparseDelegateFunction>(Sparse->SignatureFunction);
	ASSERT_NE(Signature, nullptr);
	// The loader adds the "__DelegateSignature" suffix to the catalogue's name, and the function
	// sits directly in the package, not inside the class that uses it.
	EXPECT_EQ(Signature->GetPathName(), TEXT("/Script/OrlixTests.TestSparseSignal__DelegateSignature"));
	// These two names come from Owner= and Member= in the catalogue entry.
	EXPECT_EQ(Signature->OwningClassName, FName(TEXT("TestDelegateHolder")));
	EXPECT_EQ(Signature->DelegateName, FName(TEXT("OnSparse")));
	// The catalogue gives no flags for the delegate itself, so they follow from its kind and
	// parameters. The Ref parameter counts as an out parameter even though it is const.
	EXPECT_TRUE(Signature->HasAllFunctionFlags(FUNC_Public | FUNC_Delegate | FUNC_MulticastDelegate | FUNC_HasOutParms));
	EXPECT_EQ(Signature->NumParms, 2);
	EXPECT_TRUE(PropertyOf(Holder, TEXT("OnSparse"))->HasAnyPropertyFlags(CPF_BlueprintAssignable));

	const FDelegateProperty* Single = CastField<FDelegateProperty>(PropertyOf(Holder, TEXT("Callback")));
	ASSERT_NE(Single, nullptr);
	ASSERT_NE(Single->SignatureFunction, nullptr);
	// A single delegate has the general signature class, so it must pass the first test and fail
	// the one for the sparse class derived from it.
	EXPECT_TRUE(Single->SignatureFunction->IsA<UDelegateFunction>());
	EXPECT_FALSE(Single->SignatureFunction->IsA<USparseDelegateFunction>());
	EXPECT_TRUE(Single->SignatureFunction->HasAnyFunctionFlags(FUNC_Delegate));
	EXPECT_FALSE(Single->SignatureFunction->HasAnyFunctionFlags(FUNC_MulticastDelegate));
	EXPECT_EQ(Single->GetCPPType(), TEXT("FTestCallback"));

	// TestCallback takes one int. A function matches if it has the same number of parameters with
	// the same kinds, whatever its own name is.
	EXPECT_TRUE(Single->SignatureFunction->IsSignatureCompatibleWith(Holder->FindFunctionByName(TEXT("HandleAmount"))));
	EXPECT_FALSE(Single->SignatureFunction->IsSignatureCompatibleWith(Holder->FindFunctionByName(TEXT("HandleName")))) << "same count, other kind";
	EXPECT_FALSE(Single->SignatureFunction->IsSignatureCompatibleWith(Holder->FindFunctionByName(TEXT("HandleNothing")))) << "fewer parameters";
	// The signature takes an int and a const reference to a Vector. HandleHitToChange differs only
	// in the const and matches; HandleHitCopy keeps the const but takes a copy, and that is
	// refused.
	EXPECT_TRUE(Signature->IsSignatureCompatibleWith(Holder->FindFunctionByName(TEXT("HandleHit"))));
	EXPECT_TRUE(Signature->IsSignatureCompatibleWith(Holder->FindFunctionByName(TEXT("HandleHitToChange")))) << "constness is no part of the match";
	EXPECT_FALSE(Signature->IsSignatureCompatibleWith(Holder->FindFunctionByName(TEXT("HandleHitCopy")))) << "by value where the signature passes by reference";
}

TEST(DelegateProperty, ValuesReadBackInTheEngineTextForms)
{
	UClass* Holder = LoadDelegateCatalogue();
	ASSERT_NE(Holder, nullptr);
	UPackage* Package = CreatePackage(TEXT("/Temp/DelegateTextForms"));
	// Made from the holder class, so it has the Handle functions and the interface and can serve
	// as the target of each kind of value. The cases refer to it by this name.
	UObject* Target = NewObject<UObject>(Package, Holder, TEXT("DelegateTextTarget"));
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		// What export must give back. It differs from Text where import fills in the owner or
		// drops a repeated entry.
		const TCHAR* Exported;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("OnSignal"), TEXT("()"), TEXT("()"), "an empty multicast list"},
		{TEXT("OnSignal"), TEXT("(DelegateTextTarget.HandleAmount)"), TEXT("(DelegateTextTarget.HandleAmount)"), "an object found by name and its function"},
		{TEXT("OnSignal"), TEXT("(HandleAmount)"), TEXT("(DelegateTextHolder.HandleAmount)"), "a bare function name binds the owner itself"},
		{TEXT("OnSignal"), TEXT("(HandleAmount,DelegateTextTarget.HandleAmount,HandleAmount)"),
			TEXT("(DelegateTextHolder.HandleAmount,DelegateTextTarget.HandleAmount)"), "a function bound twice is listed once"},
		{TEXT("OnSparse"), TEXT("()"), TEXT("()"), "a sparse delegate nothing is bound to"},
		{TEXT("OnSparse"), TEXT("(DelegateTextTarget.HandleHit)"), TEXT("(DelegateTextTarget.HandleHit)"), "a sparse delegate keeps its list outside the owner"},
		{TEXT("Callback"), TEXT("DelegateTextTarget.HandleAmount"), TEXT("DelegateTextTarget.HandleAmount"), "a single delegate is Object.Function"},
		{TEXT("Usable"), TEXT("/Temp/DelegateTextForms.DelegateTextTarget"), TEXT("TestDelegateHolder'/Temp/DelegateTextForms.DelegateTextTarget'"),
			"an interface reference is written with the short class name"},
		{TEXT("Usable"), TEXT("None"), TEXT("None"), "a null interface reference"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Each case starts with a new object, so nothing bound by an earlier case can show in the
		// export. The name stays the same because the expected texts contain it.
		UObject* Object = NewObject<UObject>(Package, Holder, TEXT("DelegateTextHolder"));
		FStringOutputDevice Errors;
		// Import returns the position after the text it has read, or null on failure, when the
		// collected errors explain why.
		ASSERT_NE(PropertyOf(Holder, Case.Property)->ImportText_InContainer(Case.Text, Object, Object, PPF_None, &Errors), nullptr) << TCHAR_TO_UTF8(*Errors);
		EXPECT_EQ(ExportOf(Object, Case.Property), Case.Exported);
		Object->MarkAsGarbage();
	}

	// The sparse byte says whether anything is bound; clearing releases the list.
	UObject* Object = NewObject<UObject>(Package, Holder, TEXT("SparseOwner"));
	const FMulticastSparseDelegateProperty* Sparse = CastField<FMulticastSparseDelegateProperty>(PropertyOf(Holder, TEXT("OnSparse")));
	// Points into the object itself, so the same pointer shows the change after each add and
	// remove below.
	const FSparseDelegate* Value = Sparse->ContainerPtrToValuePtr<FSparseDelegate>(Object);
	EXPECT_FALSE(Value->IsBound());
	FScriptDelegate Bound;
	Bound.BindUFunction(Target, TEXT("HandleHit"));
	// The owner is passed along with the binding because the value in the object only says whether
	// something is bound; the list is stored elsewhere.
	Sparse->AddDelegate(Bound, Object);
	EXPECT_TRUE(Value->IsBound());
	EXPECT_EQ(ExportOf(Object, TEXT("OnSparse")), TEXT("(DelegateTextTarget.HandleHit)"));
	Sparse->RemoveDelegate(Bound, Object);
	EXPECT_FALSE(Value->IsBound());
	// Removing the last binding must drop the stored list altogether, not leave an empty one
	// behind.
	EXPECT_EQ(FSparseDelegateStorage::GetMulticastDelegate(Value), nullptr);

	// A list whose target is destroyed no longer names it.
	const FMulticastDelegateProperty* Inline = CastField<FMulticastDelegateProperty>(PropertyOf(Holder, TEXT("OnSignal")));
	UObject* Doomed = NewObject<UObject>(Package, Holder, TEXT("DoomedTarget"));
	FScriptDelegate ToDoomed;
	ToDoomed.BindUFunction(Doomed, TEXT("HandleAmount"));
	// OnSignal is still empty on this object, since the steps above changed only OnSparse, so the
	// export shows this one binding.
	Inline->AddDelegate(ToDoomed, Object);
	EXPECT_EQ(ExportOf(Object, TEXT("OnSignal")), TEXT("(DoomedTarget.HandleAmount)"));
	Doomed->MarkAsGarbage();
	// Nobody removed the binding: export itself must leave out a target that is marked as garbage.
	EXPECT_EQ(ExportOf(Object, TEXT("OnSignal")), TEXT("()"));
}

TEST(DelegateProperty, ABadValueIsRefusedWithItsReasonAndLeavesTheValueAsItWas)
{
	UClass* Holder = LoadDelegateCatalogue();
	ASSERT_NE(Holder, nullptr);
	UPackage* Package = CreatePackage(TEXT("/Temp/DelegateBadText"));
	// An object that exists but whose class lacks the interface. The case that names it therefore
	// gets past the lookup and fails on the interface, while the "Missing" case fails on the
	// lookup.
	NewObject<UObject>(Package, UTestObject::StaticClass(), TEXT("PlainTarget"));
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		// A part of the expected message, not all of it, so the rest of the wording may change
		// without breaking the test.
		const TCHAR* Reason;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("OnSignal"), TEXT("HandleAmount"), TEXT("starts with '('"), "a multicast value is always parenthesised"},
		{TEXT("OnSignal"), TEXT("(HandleNothing)"), TEXT("does not match"), "a function with other parameters"},
		{TEXT("OnSignal"), TEXT("(HandleName)"), TEXT("does not match"), "same count, other parameter kind"},
		{TEXT("OnSignal"), TEXT("(NoSuchFunction)"), TEXT("Unable to find delegate function NoSuchFunction"), "an unknown function"},
		{TEXT("OnSignal"), TEXT("(HandleAmount"), TEXT("missing ')'"), "an unterminated list"},
		{TEXT("OnSparse"), TEXT("(NoSuchObject.HandleHit)"), TEXT("Unable to find delegate function HandleHit in object NoSuchObject"), "an unknown object"},
		{TEXT("OnSparse"), TEXT("(HandleAmount)"), TEXT("does not match"), "a function without the signature's reference parameter"},
		{TEXT("Callback"), TEXT("(null).None"), TEXT("Unable to find delegate function (null"), "the unbound text does not import, as in the engine"},
		{TEXT("Usable"), TEXT("/Temp/DelegateBadText.PlainTarget"), TEXT("doesn't implement the required interface class 'TestUsable'"),
			"an object without the interface"},
		{TEXT("Usable"), TEXT("/Temp/DelegateBadText.Missing"), TEXT("Invalid object"), "an object that does not exist"},
	};
	// One object serves all cases. The four imports below give its properties real values, so that
	// a failed import that clears or replaces one can be noticed; an empty value would look
	// unchanged after being cleared.
	UObject* Object = NewObject<UObject>(Package, Holder, TEXT("BadTextHolder"));
	PropertyOf(Holder, TEXT("OnSignal"))->ImportText_InContainer(TEXT("(HandleAmount)"), Object, Object, PPF_None, GLog);
	PropertyOf(Holder, TEXT("OnSparse"))->ImportText_InContainer(TEXT("(HandleHit)"), Object, Object, PPF_None, GLog);
	PropertyOf(Holder, TEXT("Callback"))->ImportText_InContainer(TEXT("HandleAmount"), Object, Object, PPF_None, GLog);
	// The holder class implements TestUsable, so the object can refer to itself here.
	PropertyOf(Holder, TEXT("Usable"))->ImportText_InContainer(TEXT("/Temp/DelegateBadText.BadTextHolder"), Object, Object, PPF_None, GLog);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Taken anew for each case, so the comparison at the end covers this import alone.
		const FString Before = ExportOf(Object, Case.Property);
		FStringOutputDevice Errors;
		EXPECT_EQ(PropertyOf(Holder, Case.Property)->ImportText_InContainer(Case.Text, Object, Object, PPF_None, &Errors), nullptr);
		// The reason is checked as well as the failure, so a text refused for some other cause
		// does not pass.
		EXPECT_TRUE(Errors.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Errors);
		EXPECT_EQ(ExportOf(Object, Case.Property), Before);
	}
}
