// The build's header tool on small headers: what it generates for the markers it knows, and the clear error
// (file, line, reason) that stops the build on anything else.

#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	class FHeaderToolTest : public ::testing::Test
	{
	protected:
		// Writes Public/<Relative> and runs the tool on it; the tool's standard error is the report.
		int32 Run(const FString& Relative, const FString& Text, FString& OutErrors)
		{
			// Relative may name a folder below Public/, which shows later in the generated include
			// and file identifier.
			const FString Header = Temp / TEXT("Public") / Relative;
			EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *Header));
			const FString Tool = FString(TEXT(ORLIX_BINARIES_DIR)) / TEXT("OrlixHeaderTool");
			// The tool takes the module's name, the folder to write to and the root of the public
			// headers; the headers themselves follow the two dashes. The root lets it shorten the
			// header's full path to Sub/Thing.h.
			const FString Arguments = FString::Printf(TEXT("Plug '%s' '%s' -- '%s'"), *(Temp / TEXT("Gen")), *(Temp / TEXT("Public")), *Header);
			// Stays unlike 0 and 1, the codes the tests expect, if the tool never sets it.
			int32 ReturnCode = -1;
			FString Output;
			EXPECT_TRUE(FPlatformProcess::ExecProcess(*Tool, *Arguments, &ReturnCode, &Output, &OutErrors));
			return ReturnCode;
		}

		// Gives an empty text if the tool wrote no such file, so a search for an expected line
		// then fails, but a check that something is absent would pass.
		FString Generated(const TCHAR* Name) const
		{
			FString Text;
			FFileHelper::LoadFileToString(Text, *(Temp / TEXT("Gen") / Name));
			return Text;
		}

		FScopedTempDirectory Temp;
	};
}

TEST_F(FHeaderToolTest, KnownMarkersBecomeTheGeneratedHeaderAndTheRegistration)
{
	// One header with the forms the tool has to read: a marker in a comment, a comma inside
	// template arguments, initialisers with an equals sign and with braces, a function with a
	// body, and a member without a marker.
	const FString Header = TEXT(
		"#pragma once\n"
		"#include \"Thing.generated.h\"\n"
		"// UCLASS(in a comment) is ignored\n"
		"UENUM(BlueprintType)\n"
		"enum class EMode : uint8\n{\n\tFirst UMETA(DisplayName = \"The First\"),\n\tSecond = 5,\n\tThird,\n};\n"
		"UCLASS(config = Plug, defaultconfig, meta = (DisplayName = \"Plug\"))\n"
		"class PLUG_API UThing : public UDeveloperSettings\n{\n\tGENERATED_BODY()\npublic:\n"
		"\tUPROPERTY(EditAnywhere, config, Category = \"Main\", meta = (EditCondition = \"Mode == EMode::Third\", ClampMin = 1))\n"
		"\tTArray<TMap<FString, int32>> Values = {};\n"
		"\tUPROPERTY(VisibleAnywhere)\n\tEMode Mode{EMode::First};\n"
		"\tUFUNCTION()\n\tFString Greet(const FString& Name, bool bLoud, int32 Times) const;\n"
		"\tUFUNCTION(BlueprintCallable)\n\tvoid Reset() { Values = {}; }\n"
		"\tint32 NotReflected;\n};\n");
	FString Errors;
	// The generated files are read only after the tool succeeded; without them each check below
	// would fail and hide the tool's own message.
	ASSERT_EQ(Run(TEXT("Sub/Thing.h"), Header, Errors), 0) << TCHAR_TO_UTF8(*Errors);

	const FString GeneratedHeader = Generated(TEXT("Thing.generated.h"));
	// The identifier comes from the path below Public/, with the slash and the dot turned into
	// underscores: Sub/Thing.h gives FID_Sub_Thing_h.
	EXPECT_TRUE(GeneratedHeader.Contains(TEXT("#define CURRENT_FILE_ID FID_Sub_Thing_h")));
	EXPECT_TRUE(GeneratedHeader.Contains(TEXT("DECLARE_CLASS_INTRINSIC(UThing, UDeveloperSettings, CLASS_Config | CLASS_DefaultConfig | CLASS_Intrinsic, TEXT(\"/Script/Plug\"))"),
		ESearchCase::CaseSensitive));
	EXPECT_TRUE(GeneratedHeader.Contains(TEXT("PLUG_API UEnum* StaticEnum<EMode>();")));
	EXPECT_TRUE(GeneratedHeader.Contains(TEXT("DECLARE_FUNCTION(execGreet);")));
	EXPECT_TRUE(GeneratedHeader.Contains(TEXT("DECLARE_FUNCTION(execReset);")));

	// Named after the module and not after the header, unlike Thing.generated.h.
	const FString Registration = Generated(TEXT("Plug.gen.cpp"));
	// Values count on from the last one given, as in C++: First is 0, Second is set to 5, so Third
	// is 6. EditAnywhere becomes CPF_Edit, and VisibleAnywhere becomes CPF_Edit with
	// CPF_EditConst. Metadata is kept as text, so ClampMin = 1 becomes "1". A function's result is
	// registered as one more parameter, named ReturnValue.
	const TCHAR* const Expected[] = {
		TEXT("#include \"Sub/Thing.h\""),
		TEXT("{{TEXT(\"First\"), 0}, {TEXT(\"Second\"), 5}, {TEXT(\"Third\"), 6}}"),
		TEXT("Made->SetMetaData(TEXT(\"DisplayName\"), TEXT(\"The First\"), 0);"),
		TEXT("Made->SetMetaData(TEXT(\"BlueprintType\"), TEXT(\"true\"));"),
		TEXT("Class->ClassConfigName = FName(TEXT(\"Plug\"));"),
		TEXT("AddNativeProperty(Class, TEXT(\"Values\"), &UThing::Values, CPF_Edit | CPF_Config);"),
		TEXT("Property->SetMetaData(TEXT(\"EditCondition\"), TEXT(\"Mode == EMode::Third\"));"),
		TEXT("Property->SetMetaData(TEXT(\"ClampMin\"), TEXT(\"1\"));"),
		TEXT("AddNativeProperty(Class, TEXT(\"Mode\"), &UThing::Mode, CPF_Edit | CPF_EditConst);"),
		TEXT("UThing::UThing() = default;"),
		TEXT("Stack.StepCompiledIn<FStrProperty>(&Z_Param_Name);\n\tbool Z_Param_bLoud{};\n\tStack.StepCompiledIn<FBoolProperty>(&Z_Param_bLoud);"),
		TEXT("*static_cast<FString*>(RESULT_PARAM) = static_cast<UThing*>(Context)->Greet(Z_Param_Name, Z_Param_bLoud, Z_Param_Times);"),
		TEXT("AddNativeParameter<int32>(Function, TEXT(\"Times\"), CPF_None);"),
		TEXT("AddNativeParameter<FString>(Function, TEXT(\"ReturnValue\"), CPF_OutParm | CPF_ReturnParm);"),
		TEXT("AddNativeFunction(Class, TEXT(\"Reset\"), &UThing::execReset, EFunctionFlags(FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));"),
	};
	for (const TCHAR* Line : Expected)
	{
		EXPECT_TRUE(Registration.Contains(Line)) << TCHAR_TO_UTF8(Line) << "\n" << TCHAR_TO_UTF8(*Registration);
	}
	// Means something only because the lines above were found in the same text; an empty file
	// would pass it too.
	EXPECT_FALSE(Registration.Contains(TEXT("NotReflected")));
}

TEST_F(FHeaderToolTest, UnknownSyntaxStopsTheBuildWithFileLineAndReason)
{
	struct FCase
	{
		const TCHAR* Text;
		// Holds the file's name, the line and the reason, so a message that points to the wrong
		// line fails as well.
		const TCHAR* Error;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("UCLASS(Blueprintable)\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n"), TEXT("Bad.h(1): error: unknown UCLASS specifier 'Blueprintable'"),
			"an unknown class specifier"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditAnywhere, Replicated)\n\tint32 A;\n};\n"),
			TEXT("Bad.h(5): error: unknown UPROPERTY specifier 'Replicated'"), "an unknown property specifier"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Run(float Speed);\n};\n"),
			TEXT("Bad.h(6): error: parameter type 'float' of UFUNCTION Run is not supported"), "a parameter type scripts cannot pass"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Fill(FString& Out);\n};\n"),
			TEXT("Bad.h(6): error: UFUNCTION Fill takes parameters by value or const reference only"), "an output parameter"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tTArray<int32> List();\n};\n"),
			TEXT("Bad.h(6): error: UFUNCTION result type 'TArray' is not supported"), "a result type scripts cannot receive"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvirtual void Run();\n};\n"),
			TEXT("Bad.h(6): error: UFUNCTION result type 'virtual' is not supported"), "a virtual function"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Run(int32 Times = 1);\n};\n"),
			TEXT("Bad.h(6): error: default arguments of UFUNCTION Run are not supported"), "a default argument"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(Exec)\n\tvoid Run();\n};\n"),
			TEXT("Bad.h(5): error: unknown UFUNCTION specifier 'Exec'"), "an unknown function specifier"},
		{TEXT("UFUNCTION()\nvoid Loose();\n"), TEXT("Bad.h(1): error: UFUNCTION outside a UCLASS or UENUM"), "a function outside a class"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 Slots[4];\n};\n"),
			TEXT("Bad.h(6): error: only plain member declarations can be UPROPERTYs"), "a fixed array"},
		{TEXT("UCLASS()\nclass UA : public UObject\n{\n\tint32 A;\n};\n"), TEXT("Bad.h(1): error: UA has no GENERATED_BODY()"), "no body macro"},
		{TEXT("\n\nUPROPERTY()\nint32 Loose;\n"), TEXT("Bad.h(3): error: UPROPERTY outside a UCLASS or UENUM"), "a property outside a class"},
		{TEXT("USTRUCT()\nstruct FA\n{\n};\n"), TEXT("Bad.h(1): error: USTRUCT is not supported by the header tool yet"), "a structure"},
		{TEXT("UENUM()\nenum class EA : uint8\n{\n\tA = 1 << 2,\n};\n"), TEXT("Bad.h(4): error: expected '}' but found '<'"), "an expression as value"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FString Errors;
		// The same Bad.h is overwritten for each case, and the tool must give code 1 and not
		// merely print a message.
		EXPECT_EQ(Run(TEXT("Bad.h"), Case.Text, Errors), 1);
		EXPECT_TRUE(Errors.Contains(Case.Error)) << TCHAR_TO_UTF8(*Errors);
	}
	FString Errors;
	// A header without markers is no error: the tool gives code 0 and writes no generated header
	// for it.
	EXPECT_EQ(Run(TEXT("Plain.h"), TEXT("#pragma once\nstruct FPlain {};\n"), Errors), 0);
	EXPECT_FALSE(FPaths::FileExists(Temp / TEXT("Gen/Plain.generated.h"))) << "a header without markers gets nothing";
}
