/*
 * Builds a bash completion script, as text, from a CLI11 command tree. The generated function
 * first scans the words before the cursor for one that names a subcommand. A case on that word
 * then offers the subcommands and top-level options when none was found. Inside a subcommand it
 * offers file names after an option that takes a value, that subcommand's option names for a word
 * starting with a dash, and file names otherwise. optionWords gathers each command's option names,
 * and the script registers the function for the program's name.
 */
#include "bashcompletion.h"

#include <CLI/CLI.hpp>

namespace {

struct OptionWords {
    std::string all;     // every option name
    std::string valued;  // the names of options that take a value, as a case pattern
};

OptionWords optionWords(const CLI::App& command)
{
    OptionWords words;
    for (const CLI::Option* option : command.get_options()) {
        // Positional arguments have no dash names, and an option whose group is empty is left out
        // as well; in CLI11 an empty group keeps an option out of the help.
        if (option->get_positional() || option->get_group().empty())
            continue;
        std::vector<std::string> names;
        for (const std::string& name : option->get_snames())
            names.push_back("-" + name);
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
        for (const std::string& name : names) {
            words.all += (words.all.empty() ? "" : " ") + name;
            // An option expecting at least one value joins the case pattern, e.g. "-o|--output",
            // so the script completes a file name in the word after it.
            if (option->get_expected_max() > 0)
                words.valued += (words.valued.empty() ? "" : "|") + name;
        }
    }
    return words;
}

}  // namespace

std::string bashCompletion(const CLI::App& app)
{
    const std::string program = app.get_name();
    // A program named qv-protocol gets the function _qv_protocol.
    std::string function = "_" + program;
    for (char& c : function)
        if (c == '-')
            c = '_';

    std::string commands;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        commands += (commands.empty() ? "" : " ") + command->get_name();

    std::string text = "# bash completion for " + program
                       + ", written from its command definitions by " + program
                       + " --bash-completion\n";
    text += function + "()\n{\n";
    text += "    local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n";
    text += "    local prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n";
    text += "    local command=\"\" i\n";
    text += "    for ((i = 1; i < COMP_CWORD; i++)); do\n";
    text += "        case \"${COMP_WORDS[i]}\" in\n";
    // With no subcommands the pattern is "" alone, which matches only an empty word, so the loop
    // finds no command; otherwise the names joined by | form the pattern, e.g. "check|export".
    text += "        " + std::string(commands.empty() ? "\"\"" : "") + [&] {
        std::string pattern = commands;
        for (char& c : pattern)
            if (c == ' ')
                c = '|';
        return pattern;
    }() + ")\n";
    text += "            command=\"${COMP_WORDS[i]}\"\n";
    text += "            break\n";
    text += "            ;;\n";
    text += "        esac\n";
    text += "    done\n";
    text += "    case \"$command\" in\n";
    const OptionWords top = optionWords(app);
    text += "    \"\")\n";
    // No subcommand before the cursor: the subcommands and the top-level options are offered
    // together.
    text += "        COMPREPLY=($(compgen -W \"" + commands + " " + top.all + "\" -- \"$cur\"))\n";
    text += "        ;;\n";
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        const OptionWords words = optionWords(*command);
        text += "    " + command->get_name() + ")\n";
        // A command with no valued options gets no case on the previous word.
        if (!words.valued.empty()) {
            text += "        case \"$prev\" in\n";
            text += "        " + words.valued + ")\n";
            text += "            COMPREPLY=($(compgen -f -- \"$cur\"))\n";
            text += "            return\n";
            text += "            ;;\n";
            text += "        esac\n";
        }
        text += "        if [[ \"$cur\" == -* ]]; then\n";
        text += "            COMPREPLY=($(compgen -W \"" + words.all + "\" -- \"$cur\"))\n";
        text += "        else\n";
        text += "            COMPREPLY=($(compgen -f -- \"$cur\"))\n";
        text += "        fi\n";
        text += "        ;;\n";
    }
    text += "    esac\n";
    text += "}\n";
    // -o filenames lets bash treat the file name replies as paths, e.g. adding a slash after a
    // folder.
    text += "complete -o filenames -F " + function + " " + program + "\n";
    return text;
}
