/*
 * Runs the script that checks includes against the modules' build rules, on a small tree written
 * into a temporary folder, and compares its exit code and report with what is expected. A test
 * first writes the tree with the rules, header and source text it is about, may then add or delete
 * a file, and last runs the script on the tree and the engine's header list. Exit code 0 stands
 * for no faults, 1 for faults found and 2 for a missing header list.
 */
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	// A scratch tree shaped as the repository: two engine modules, two plug-in modules, and the engine's header list.
	//   Platform/Alpha/Public/Alpha/AlphaThing.h   Platform/Alpha/Private/AlphaSecret.h
	//   Platform/Beta/Public/Beta.h
	//   Source/Other/Other.Build.cs, Public/Other.h
	//   Source/Plug/Plug.Build.cs, Public/Plug.h, Private/Plug.cpp, Private/Sub/Helper.h
	//   EngineHeaders.tsv: Alpha's two public headers (one the stand-in lacks), Beta's, Gamma's "Shared.h" (also
	//   Beta's) and an Internal/ header of Alpha
	class FBuildDepsCheckTest : public ::testing::Test
	{
	protected:
		// A failed ASSERT returns from this helper only, not from the test that called it; its
		// message names the path that could not be written.
		void Write(const FString& Relative, const FString& Text)
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Root / Relative))) << TCHAR_TO_UTF8(*Relative);
		}

		// Overwrites the same files at each call and removes none, so a test can call it again for
		// its next case, but a file added with Write stays in the tree. PlugDeps becomes the body
		// of the constructor in Plug.Build.cs.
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
			// Tabs part the columns. Gamma has no folder in the tree, so the script can learn only
			// from this list that Shared.h is Gamma's as well as Beta's.
			ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("# module\tfolder\tinclude path\n"))
				+ TEXT("Alpha\tPublic\tAlpha/AlphaThing.h\n")
				+ TEXT("Alpha\tClasses\tAlpha/AlphaClass.h\n")
				+ TEXT("Alpha\tInternal\tAlpha/AlphaInternal.h\n")
				+ TEXT("Beta\tPublic\tBeta.h\n")
				+ TEXT("Beta\tPublic\tShared.h\n")
				+ TEXT("Gamma\tPublic\tShared.h\n"),
				*EngineHeaders));
		}

		// Runs the checker on the scratch tree; its standard output is the list of faults.
		int32 RunCheck(FString& OutReport)
		{
			const FString Script = FString(TEXT(ORLIX_SOURCE_DIR)) / TEXT("scripts/check-build-deps.sh");
			// None of the tests expects -1, so an exit code that was never set cannot pass for a
			// real one.
			int32 ReturnCode = -1;
			FString StdErr;
			const FString Args = TEXT("'") + Root + TEXT("' '") + EngineHeaders + TEXT("'");
			// EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
			EXPECT_TRUE(FPlatformProcess::ExecProcess(*Script, *Args, &ReturnCode, &OutReport, &StdErr));
			return ReturnCode;
		}

		// Members are initialised in the order of their declaration, so both folders must stay
		// above the paths taken from them. The header list has a folder of its own and so is no
		// part of the tree being checked.
		FScopedTempDirectory Temp;
		FScopedTempDirectory ListTemp;
		FString Root = Temp.GetPath();
		FString EngineHeaders = ListTemp.GetPath() / TEXT("EngineHeaders.tsv");
	};

	// Names one module on a single line and the other over several lines with a trailing comma, so
	// both layouts have to be understood.
	const TCHAR* const PublicAlphaPrivateBeta =
		TEXT("\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Alpha\" });\n")
		TEXT("\t\tPrivateDependencyModuleNames.AddRange(new string[]\n\t\t{\n\t\t\t\"Beta\",\n\t\t});\n");
}

TEST_F(FBuildDepsCheckTest, AcceptsIncludesOfListedModulesAndOfTheModulesOwnHeaders)
{
	// A Classes/ header is included as a Public/ one; a header two modules have needs either; the engine's version
	// header comes through the engine's source folder, without a module.
	WriteTree(PublicAlphaPrivateBeta, TEXT("#include \"Alpha/AlphaThing.h\"\n"),
		TEXT("#include \"Beta.h\"\n#include \"Alpha/AlphaThing.h\"\n#include \"Alpha/AlphaClass.h\"\n#include \"Shared.h\"\n")
		TEXT("#include \"Runtime/Launch/Resources/Version.h\"\n"));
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
		// A piece of the report and not all of it, so a case may leave out the file and line and
		// give only the reason.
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
			TEXT("#include \"AlphaSecret.h\"\n"), TEXT("include \"AlphaSecret.h\": no module provides this header in 5.6.0")},
		{"a header is found by its path below Public, not by its file name", PublicAlphaPrivateBeta, TEXT(""),
			TEXT("#include \"AlphaThing.h\"\n"), TEXT("include \"AlphaThing.h\": no module provides this header in 5.6.0")},
		{"an engine module's Internal/ header is not for a plug-in", PublicAlphaPrivateBeta, TEXT(""),
			TEXT("#include \"Alpha/AlphaInternal.h\"\n"), TEXT("include \"Alpha/AlphaInternal.h\": no module provides this header in 5.6.0")},
		{"a header two modules have needs one of them", TEXT("\t\tPublicDependencyModuleNames.Add(\"Alpha\");\n"), TEXT(""),
			TEXT("#include \"Shared.h\"\n"), TEXT("include \"Shared.h\": module Beta or Gamma is not a dependency")},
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
	// Beta.h is in the header list, so what is left to report is the missing rules file, not an
	// unknown header.
	Write(TEXT("Source/Bare/Private/Bare.cpp"), TEXT("#include \"Beta.h\"\n"));
	FString Report;
	EXPECT_EQ(RunCheck(Report), 1);
	EXPECT_TRUE(Report.Contains(TEXT("Source/Bare/: no Bare.Build.cs"))) << TCHAR_TO_UTF8(*Report);
}

TEST_F(FBuildDepsCheckTest, RefusesWhatTheStandInHasButTheEngineDoesNot)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* File;
		const TCHAR* Include;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"a header no engine module has", TEXT("Platform/Alpha/Public/Alpha/AlphaExtra.h"), TEXT("Alpha/AlphaExtra.h"),
			TEXT("Platform/Alpha/Public/Alpha/AlphaExtra.h: not a public header of Alpha in 5.6.0 (no module has it)")},
		{"a header the engine has in another module", TEXT("Platform/Alpha/Public/Beta.h"), TEXT("Beta.h"),
			TEXT("Platform/Alpha/Public/Beta.h: not a public header of Alpha in 5.6.0 (it is Beta's)")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Plug's own includes are covered by its rules here, so the fault comes from the file
		// added under Platform/, though no source includes it.
		WriteTree(PublicAlphaPrivateBeta, TEXT(""), TEXT(""));
		Write(Case.File, TEXT("#pragma once\n"));
		FString Report;
		EXPECT_EQ(RunCheck(Report), 1);
		// The search in std::string heeds case, while FString::Contains ignores it unless told
		// otherwise.
		EXPECT_NE(std::string(TCHAR_TO_UTF8(*Report)).find(TCHAR_TO_UTF8(Case.Expected)), std::string::npos) << TCHAR_TO_UTF8(*Report);
	}
	// Included from Source/, a header the engine lacks fails although the stand-in provides it.
	WriteTree(PublicAlphaPrivateBeta, TEXT(""), TEXT("#include \"Alpha/AlphaExtra.h\"\n"));
	Write(TEXT("Platform/Alpha/Public/Alpha/AlphaExtra.h"), TEXT("#pragma once\n"));
	FString Report;
	EXPECT_EQ(RunCheck(Report), 1);
	EXPECT_NE(std::string(TCHAR_TO_UTF8(*Report)).find("Source/Plug/Private/Plug.cpp:4: include \"Alpha/AlphaExtra.h\": no module provides this header in 5.6.0"),
		std::string::npos) << TCHAR_TO_UTF8(*Report);
}

TEST_F(FBuildDepsCheckTest, StopsWithoutTheEngineHeaderList)
{
	WriteTree(PublicAlphaPrivateBeta, TEXT(""), TEXT(""));
	IFileManager::Get().Delete(*EngineHeaders);
	FString Report;
	// Code 2 keeps a check that could not be made apart from one that found faults.
	EXPECT_EQ(RunCheck(Report), 2);
}
