/* sdl_idle.c: the anchor of the idle window's benchmark (window_idle.sh): the least an
   SDL program with a window of the same size costs at rest. It draws once, then waits
   for events and answers none but the close. */
#include <SDL.h>

int main(void)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window *window = SDL_CreateWindow("sdl idle", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (renderer == NULL)
        return 1;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT)
            break;
    SDL_Quit();
    return 0;
}
