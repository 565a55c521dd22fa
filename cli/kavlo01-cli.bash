# SPDX-License-Identifier: MIT
# Bash completion for kavlo01-cli: its commands, each command's options, COM1 to COM4
# and serial devices after -p, configuration files where a file is expected.

_kavlo01_cli() {
    local cur prev command word
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in
            ports|find|version|read|write|verify|diff|show|convert|reset) command=$word; break ;;
        esac
    done

    case $prev in
        -p|--port)
            local pattern devices=
            for pattern in '/dev/serial/by-id/*' '/dev/ttyUSB*' '/dev/ttyACM*' '/dev/ttyS*'; do
                devices+=" $(compgen -G "$pattern")"
            done
            COMPREPLY=($(compgen -W "COM1 COM2 COM3 COM4 $devices" -- "$cur"))
            return ;;
        --format)
            COMPREPLY=($(compgen -W "kavlo json" -- "$cur"))
            return ;;
        --backup-dir)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        -o|--output)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
    esac

    local options
    case $command in
        "") COMPREPLY=($(compgen -W "ports find version read write verify diff show convert reset
                                     -h --help --version -q --quiet -v --verbose" -- "$cur"))
            return ;;
        ports) options="-h --help --all --json" ;;
        find) options="-h --help --json" ;;
        version) options="-h --help -p --port --json" ;;
        reset) options="-h --help -p --port" ;;
        read) options="-h --help -p --port -o --output --force --format" ;;
        write) options="-h --help -p --port --no-verify --no-backup --force --restore --backup-dir --dry-run --json --format" ;;
        verify) options="-h --help -p --port --json --format" ;;
        diff|convert) options="-h --help --format" ;;
        show) options="-h --help --json --format" ;;
    esac
    options+=" -q --quiet -v --verbose"
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        # Configuration files and folders to walk into.
        COMPREPLY=($(compgen -f -X '!*.@(kavlo|json|KAVLO|JSON)' -- "$cur") $(compgen -d -- "$cur"))
    fi
}
complete -o filenames -F _kavlo01_cli kavlo01-cli
