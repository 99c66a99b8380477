#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	// A scratch tree shaped as the repository: two engine modules, two plug-in modules.
	//   Platform/Alpha/Public/Alpha/AlphaThing.h   Platform/Alpha/Private/AlphaSecret.h
	//   Platform/Beta/Public/Beta.h
	//   Source/Other/Other.Build.cs, Public/Other.h
	//   Source/Plug/Plug.Build.cs, Public/Plug.h, Private/Plug.cpp, Private/Sub/Helper.h
	class FBuildDepsCheckTest : public ::testing::Test
	{
	protected:
		void Write(const FString& Relative, const FString& Text)
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Root / Relative))) << TCHAR_TO_UTF8(*Relative);
		}

		void WriteTree(const FString& PlugDeps, const FString& PlugHeader, const FString& PlugSource)
		{
			Write(TEXT("Platform/Alpha/Public/Alpha/AlphaThing.h"), TEXT("#pragma once\n"));
			Write(TEXT("Platform/Alpha/Private/AlphaSecret.h"), TEXT("#pragma once\n"));
			Write(TEXT("Platform/Beta/Public/Beta.h"), TEXT("#pragma once\n"));
			Write(TEXT("Source/Other/Other.Build.cs"), TEXT("public class Other : ModuleRules {}\n"));
			Write(TEXT("Source/Other/Public/Other.h"), TEXT("#pragma once\n"));
			Write(TEXT("Source/Plug/Plug.Build.cs"), TEXT("public class Plug : ModuleRules\n{\n\tpublic Plug()\n\t{\n") + PlugDeps + TEXT("\t}\n}\n"));
			Write(TEXT("Source/Plug/Public/Plug.h"), TEXT("#pragma once\n") + PlugHeader);
			Write(TEXT("Source/Plug/Private/Sub/Helper.h"), TEXT("#pragma once\n#include \"Plug.h\"\n"));
			Write(TEXT("Source/Plug/Private/Plug.cpp"), TEXT("#include \"Plug.h\"\n#include \"Sub/Helper.h\"\n#include <vector>\n") + PlugSource);
		}

		// Runs the checker on the scratch tree; its standard output is the list of faults.
		int32 RunCheck(FString& OutReport)
		{
			const FString Script = FString(TEXT(ORLIX_SOURCE_DIR)) / TEXT("scripts/check-build-deps.sh");
			int32 ReturnCode = -1;
			FString StdErr;
			EXPECT_TRUE(FPlatformProcess::ExecProcess(*Script, *(TEXT("'") + Root + TEXT("'")), &ReturnCode, &OutReport, &StdErr));
			return ReturnCode;
		}

		FScopedTempDirectory Temp;
		FString Root = Temp.GetPath();
	};

	const TCHAR* const PublicAlphaPrivateBeta =
		TEXT("\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Alpha\" });\n")
		TEXT("\t\tPrivateDependencyModuleNames.AddRange(new string[]\n\t\t{\n\t\t\t\"Beta\",\n\t\t});\n");
}

TEST_F(FBuildDepsCheckTest, AcceptsIncludesOfListedModulesAndOfTheModulesOwnHeaders)
{
	WriteTree(PublicAlphaPrivateBeta, TEXT("#include \"Alpha/AlphaThing.h\"\n"), TEXT("#include \"Beta.h\"\n#include \"Alpha/AlphaThing.h\"\n"));
	FString Report;
	EXPECT_EQ(RunCheck(Report), 0) << TCHAR_TO_UTF8(*Report);
	EXPECT_TRUE(Report.IsEmpty()) << TCHAR_TO_UTF8(*Report);
}

TEST_F(FBuildDepsCheckTest, RefusesEachIncludeTheBuildRulesDoNotCover)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* Deps;
		const TCHAR* Header;
		const TCHAR* Source;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"an engine module missing from the rules", TEXT("\t\tPublicDependencyModuleNames.Add(\"Alpha\");\n"), TEXT(""),
			TEXT("#include \"Beta.h\"\n"),
			TEXT("Source/Plug/Private/Plug.cpp:4: include \"Beta.h\": module Beta is not a dependency in Source/Plug/Plug.Build.cs")},
		{"a module named only in a comment does not count",
			TEXT("\t\tPrivateDependencyModuleNames.AddRange(new string[]\n\t\t{\n\t\t\t// \"Beta\",\n\t\t\t\"Alpha\",\n\t\t});\n"), TEXT(""),
			TEXT("#include \"Beta.h\"\n"), TEXT("module Beta is not a dependency")},
		{"a public header needs a public dependency", PublicAlphaPrivateBeta, TEXT("#include \"Beta.h\"\n"), TEXT(""),
			TEXT("Source/Plug/Public/Plug.h:2: include \"Beta.h\": a public header needs Beta in PublicDependencyModuleNames")},
		{"another plug-in module is a dependency like any other", PublicAlphaPrivateBeta, TEXT(""), TEXT("#include \"Other.h\"\n"),
			TEXT("include \"Other.h\": module Other is not a dependency")},
		{"a private header of an engine module is no one's to include", PublicAlphaPrivateBeta, TEXT(""),
			TEXT("#include \"AlphaSecret.h\"\n"), TEXT("include \"AlphaSecret.h\": no module provides this header")},
		{"a header is found by its path below Public, not by its file name", PublicAlphaPrivateBeta, TEXT(""),
			TEXT("#include \"AlphaThing.h\"\n"), TEXT("include \"AlphaThing.h\": no module provides this header")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		WriteTree(Case.Deps, Case.Header, Case.Source);
		FString Report;
		EXPECT_EQ(RunCheck(Report), 1);
		EXPECT_TRUE(Report.Contains(Case.Expected)) << TCHAR_TO_UTF8(*Report);
	}
}

TEST_F(FBuildDepsCheckTest, RefusesAModuleWithoutBuildRules)
{
	WriteTree(PublicAlphaPrivateBeta, TEXT(""), TEXT(""));
	Write(TEXT("Source/Bare/Private/Bare.cpp"), TEXT("#include \"Beta.h\"\n"));
	FString Report;
	EXPECT_EQ(RunCheck(Report), 1);
	EXPECT_TRUE(Report.Contains(TEXT("Source/Bare/: no Bare.Build.cs"))) << TCHAR_TO_UTF8(*Report);
}
