/*
 * Checks how a redirect name is split into package, outer and object, and how registered redirects
 * then map old names to new ones. The first test needs no redirects; the second registers two and
 * looks names up through the same static table. Both compare text, so a wrong split or a wrong
 * match shows up as a readable difference.
 */
#include "CoreMinimal.h"
#include "UObject/CoreRedirects.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	// Joins the three parts with bars, so that a part put in the wrong place changes the text. A
	// part that is not set prints as None.
	std::string Parts(const FCoreRedirectObjectName& Name)
	{
		return std::string(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s|%s|%s"), *Name.PackageName.ToString(), *Name.OuterName.ToString(), *Name.ObjectName.ToString())));
	}
}

TEST(CoreRedirectsTest, NamesSplitIntoPackageOuterAndObjectAndAreWrittenBackAsGiven)
{
	const struct
	{
		const TCHAR* Text;
		const char* Parts;
		const char* Why;
	} Cases[] = {
		{TEXT("/Script/Engine.MaterialExpressionLogarithm"), "/Script/Engine|None|MaterialExpressionLogarithm", "a type in its package"},
		{TEXT("/Game/Maps/Level.Level:PersistentLevel"), "/Game/Maps/Level|Level|PersistentLevel", "an object inside another"},
		{TEXT("/Niagara/Enums"), "/Niagara/Enums|None|None", "a package alone"},
		{TEXT("NiagaraEffect"), "None|None|NiagaraEffect", "a bare type name, as older redirects give it"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FCoreRedirectObjectName Name(Case.Text);
		// In "/Game/Maps/Level.Level:PersistentLevel" the dot ends the package and the colon ends
		// the outer. Without a colon, what follows the dot is the object and the outer stays None.
		EXPECT_EQ(Parts(Name), Case.Parts);
		EXPECT_STREQ(TCHAR_TO_UTF8(*Name.ToString()), TCHAR_TO_UTF8(Case.Text));
	}
}

TEST(CoreRedirectsTest, ARedirectAppliesToNamesOfItsTypeWhosePartsItNames)
{
	const FCoreRedirect ByPath(ECoreRedirectFlags::Type_Class, TEXT("/Script/OldModule.OldThing"), TEXT("/Script/NewModule.NewThing"));
	const FCoreRedirect ByName(ECoreRedirectFlags::Type_Class, TEXT("RenamedThing"), TEXT("/Script/NewModule.NewerThing"));
	// The redirects go into a table shared by the whole process and this test does not take them
	// out again, so their names should not be ones that other tests look up.
	ASSERT_TRUE(FCoreRedirects::AddRedirectList(TArrayView<const FCoreRedirect>(&ByPath, 1), TEXT("CoreRedirectsTest")));
	ASSERT_TRUE(FCoreRedirects::AddRedirectList(TArrayView<const FCoreRedirect>(&ByName, 1), TEXT("CoreRedirectsTest")));
	const struct
	{
		ECoreRedirectFlags Type;
		const TCHAR* Old;
		const char* Expected;
		const char* Why;
	} Cases[] = {
		{ECoreRedirectFlags::Type_Class, TEXT("/Script/OldModule.OldThing"), "/Script/NewModule.NewThing", "the path it names"},
		{ECoreRedirectFlags::Type_Class, TEXT("/Script/OtherModule.OldThing"), "/Script/OtherModule.OldThing", "another package's type of that name"},
		{ECoreRedirectFlags::Type_Enum, TEXT("/Script/OldModule.OldThing"), "/Script/OldModule.OldThing", "a name of another type"},
		{ECoreRedirectFlags::Type_Class | ECoreRedirectFlags::Type_Struct, TEXT("/Script/OldModule.OldThing"), "/Script/NewModule.NewThing",
			"a query of several types, one of them the redirect's"},
		{ECoreRedirectFlags::Type_Class, TEXT("/Script/AnyModule.RenamedThing"), "/Script/NewModule.NewerThing", "a redirect naming no package: any package's"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A name that no redirect matches comes back unchanged, which is what the second and third
		// cases expect. A match replaces the package too: "/Script/AnyModule.RenamedThing" becomes
		// "/Script/NewModule.NewerThing", although the redirect's old name has no package.
		EXPECT_STREQ(TCHAR_TO_UTF8(*FCoreRedirects::GetRedirectedName(Case.Type, FCoreRedirectObjectName(Case.Old)).ToString()), Case.Expected);
	}
}
