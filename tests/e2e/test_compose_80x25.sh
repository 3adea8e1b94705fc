# The compose screen end to end on a terminal of 80 x 25.
COLUMNS_ROWS="80 25"
source "$(dirname "$0")/compose_build.sh"
